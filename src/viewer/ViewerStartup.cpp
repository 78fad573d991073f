#include "ViewerStartup.h"

#include <exception>

#include "LmdMDFe.h"
#include "LmdUtil.h"
#include "dfeCarga.h"

namespace lumidoc::viewer {

namespace {

// The families of each side's documents. A new side adds its own here.
struct FamiliasDoLado {
  LadoDocumento lado;
  const char *nome;
  std::initializer_list<DocumentFamily> familias;
  bool peloCaminho = true;  // a side a path may name (NF-e, CT-e); else only the content does
};
const FamiliasDoLado kLados[] = {
    {LadoDocumento::NFe, "NF-e", {DocumentFamily::NFe}},
    {LadoDocumento::CTe,
     "CT-e",
     {DocumentFamily::CTe, DocumentFamily::CTeOS, DocumentFamily::CTeSimp}},
    {LadoDocumento::MDFe, "MDF-e", {DocumentFamily::MDFe}},
    {LadoDocumento::NFSe, "NFS-e", {DocumentFamily::NFSe, DocumentFamily::EventoNFSe}, false},
};

const FamiliasDoLado &Familias(LadoDocumento lado) {
  for (const FamiliasDoLado &f : kLados)
    if (f.lado == lado) return f;
  return kLados[0];
}

bool TemDocumentos(const ParsedFile &arquivo, const FamiliasDoLado &lado) {
  for (const LocatedDocument &documento : arquivo.Documents())
    for (const DocumentFamily familia : lado.familias)
      if (documento.layout->family == familia) return true;
  return false;
}

}  // namespace

bool TemDocumentosDoLado(const ParsedFile &arquivo, LadoDocumento lado) {
  return TemDocumentos(arquivo, Familias(lado));
}

LadoDocumento DecidirLado(std::string_view caminho) {
  // ASCII-only upper-casing, so the path keeps its length and other letters stay as they are.
  return UpperCase(caminho).find("CTE") != std::string::npos ? LadoDocumento::CTe
                                                             : LadoDocumento::NFe;
}

std::string CaminhoTemplate(LadoDocumento lado, std::string_view pastaPrograma) {
  std::string caminho(pastaPrograma);
  caminho += lado == LadoDocumento::CTe    ? kTemplateDACTE
             : lado == LadoDocumento::MDFe ? kTemplateDAMDFE
             : lado == LadoDocumento::NFSe ? kTemplateDANFSe
                                           : kTemplateDANFE;
  return caminho;
}

LadoEscolhido EscolherLado(std::string_view caminho, const ParsedFile &arquivo) {
  const LadoDocumento peloCaminho = DecidirLado(caminho);
  const FamiliasDoLado &doCaminho = Familias(peloCaminho);
  if (TemDocumentos(arquivo, doCaminho)) return {peloCaminho, {}};
  if (TemDocumentos(arquivo, Familias(LadoDocumento::MDFe)) || mdfe::SoEventosDeMDFe(arquivo))
    return {LadoDocumento::MDFe, {}};
  for (const FamiliasDoLado &outro : kLados) {
    if (outro.lado == peloCaminho || !TemDocumentos(arquivo, outro)) continue;
    if (!outro.peloCaminho) return {outro.lado, {}};
    return {outro.lado, "o caminho \"" + std::string(caminho) + "\" indica " + doCaminho.nome +
                            ", mas o arquivo não contém " + doCaminho.nome + " e contém " +
                            outro.nome + ": lido como " + outro.nome + "."};
  }
  return {peloCaminho, {}};
}

LadoEscolhido EscolherLado(std::string_view caminho, std::string_view bytes) {
  try {
    return EscolherLado(caminho, *ParsedFile::FromBytes(bytes, std::string(caminho)));
  } catch (const std::exception &) {
    return {DecidirLado(caminho), {}};  // the loader reports the broken markup
  }
}

ArquivoAberto AbrirArquivo(const std::string &caminho) {
  ArquivoAberto aberto;
  aberto.arquivo = ParsedFile::FromBytes(LerBytesArquivo(caminho), caminho);
  aberto.escolha = EscolherLado(caminho, *aberto.arquivo);
  return aberto;
}

}  // namespace lumidoc::viewer
