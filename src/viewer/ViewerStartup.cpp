#include "ViewerStartup.h"

#include <exception>

#include "LmdUtil.h"
#include "dfeCarga.h"
#include "dfeMarcacao.h"

namespace lumidoc::viewer {

namespace {

// The closing tags of each side's documents. A new side adds its own here.
struct MarcasDoLado {
  LadoDocumento lado;
  const char *nome;
  std::initializer_list<std::string_view> fechamentos;
};
const MarcasDoLado kLados[] = {
    {LadoDocumento::NFe, "NF-e", {"</NFe>"}},
    {LadoDocumento::CTe, "CT-e", {"</CTe>", "</CTeOS>"}},
    // An MDF-e event alone goes to the MDF-e side too, which says what is missing.
    {LadoDocumento::MDFe, "MDF-e", {"</MDFe>", "</eventoMDFe>", "</retEventoMDFe>"}},
};

const MarcasDoLado &Marcas(LadoDocumento lado) {
  for (const MarcasDoLado &m : kLados)
    if (m.lado == lado) return m;
  return kLados[0];
}

bool TemDocumentos(std::string_view texto, const MarcasDoLado &marcas) {
  for (std::string_view fechamento : marcas.fechamentos)
    if (FindText(texto, fechamento) != std::string_view::npos) return true;
  return false;
}

}  // namespace

LadoDocumento DecidirLado(std::string_view caminho) {
  // ASCII-only upper-casing, so the path keeps its length and other letters stay as they are.
  return UpperCase(caminho).find("CTE") != std::string::npos ? LadoDocumento::CTe
                                                             : LadoDocumento::NFe;
}

std::string CaminhoTemplate(LadoDocumento lado, std::string_view pastaPrograma) {
  std::string caminho(pastaPrograma);
  caminho += lado == LadoDocumento::CTe    ? kTemplateDACTE
             : lado == LadoDocumento::MDFe ? kTemplateDAMDFE
                                           : kTemplateDANFE;
  return caminho;
}

LadoEscolhido EscolherLado(std::string_view caminho, std::string_view bytes) {
  const LadoDocumento peloCaminho = DecidirLado(caminho);
  const std::string texto = DecodeXmlBytes(bytes);
  std::string normalizado;
  try {
    normalizado = NormalizarMarcacao(texto).texto;
  } catch (const EXMLMalformado &) {
    return {peloCaminho, {}};  // the loader reports the broken markup
  }
  const MarcasDoLado &doCaminho = Marcas(peloCaminho);
  if (TemDocumentos(normalizado, doCaminho)) return {peloCaminho, {}};
  if (TemDocumentos(normalizado, Marcas(LadoDocumento::MDFe))) return {LadoDocumento::MDFe, {}};
  for (const MarcasDoLado &outro : kLados) {
    if (outro.lado == peloCaminho || !TemDocumentos(normalizado, outro)) continue;
    return {outro.lado, "o caminho \"" + std::string(caminho) + "\" indica " + doCaminho.nome +
                            ", mas o arquivo não contém " + doCaminho.nome + " e contém " +
                            outro.nome + ": lido como " + outro.nome + "."};
  }
  return {peloCaminho, {}};
}

LadoEscolhido EscolherLado(const std::string &caminho) {
  std::string bytes;
  try {
    bytes = LerBytesArquivo(caminho);
  } catch (const std::exception &) {
    return {DecidirLado(caminho), {}};
  }
  return EscolherLado(caminho, bytes);
}

}  // namespace lumidoc::viewer
