#include "ViewerInfo.h"

#include <exception>
#include <string>

#include "LmdCTeDACTEFR.h"
#include "LmdDFeUtil.h"
#include "LmdNFe.h"
#include "LmdUtil.h"
#include "ViewerCTe.h"
#include "ViewerConfig.h"
#include "ViewerMDFe.h"
#include "ViewerNFSe.h"
#include "ViewerStartup.h"

namespace lumidoc::viewer {

namespace {

void ListarNotas(const TNotasFiscais &notas, std::FILE *out) {
  std::fprintf(out, "Documentos: %d\n", notas.Count());
  for (int i = 0; i < notas.Count(); ++i) {
    const NotaFiscal &nota = notas[i];
    const TNFe &nfe = nota.NFe();
    std::fprintf(out, "\n%d. %s %d, série %d, emitida em %s\n", i + 1,
                 nfe.Ide.modelo == 65 ? "NFC-e" : "NF-e", nfe.Ide.nNF, nfe.Ide.serie,
                 FormatDateTimeBr(nfe.Ide.dEmi).c_str());
    std::fprintf(out, "   Chave de acesso: %s\n", FormatarChaveAcesso(nota.NumID()).c_str());
    std::fprintf(out, "   Emitente: %s\n", nfe.Emit.xNome.c_str());
    if (!nfe.Dest.xNome.empty()) std::fprintf(out, "   Destinatário: %s\n", nfe.Dest.xNome.c_str());
    std::fprintf(out, "   Itens: %d   Valor total: R$ %s\n", nfe.Det.Count(),
                 FormatFloatBr(nfe.Total.ICMSTot.vNF.ToDouble()).c_str());
    const danfe::FormatoEscolhido formato =
        danfe::EscolherFormato(nfe.Ide.modelo, nfe.Ide.tpImp, nfe.Ide.tpEmis,
                               FormatoPedido(nfe.Ide.modelo), nfe.Ide.tpImpLido);
    std::fprintf(out, "   Formato: %s (%s)%s%s\n",
                 std::string(danfe::NomeDoFormato(formato.formato)).c_str(),
                 std::string(danfe::ArquivoDoFormato(formato.formato)).c_str(),
                 formato.nota.empty() ? "" : ": ", formato.nota.c_str());
    if (nota.cStat() != 0)
      std::fprintf(out, "   Protocolo: %s (%d - %s)\n", nfe.procNFe.nProt.c_str(), nota.cStat(),
                   nota.Msg().c_str());
    else
      std::fprintf(out, "   Protocolo: sem protocolo de autorização\n");
  }
}

}  // namespace

int MostrarInfo(const std::string &caminho, std::FILE *out, std::FILE *err) {
  if (caminho.empty()) {
    std::fprintf(err, "lumidoc: %.*s\n", int(kMensagemSemArquivo.size()),
                 kMensagemSemArquivo.data());
    return 2;
  }
  try {
    const ArquivoAberto aberto = AbrirArquivo(caminho);
    const LadoEscolhido &escolha = aberto.escolha;
    if (!escolha.aviso.empty()) std::fprintf(err, "lumidoc: %s\n", escolha.aviso.c_str());
    const LadoDocumento lado = escolha.lado;
    std::fprintf(out, "Arquivo: %s\nTipo: %s\nModelo de impressão: %s\n", caminho.c_str(),
                 lado == LadoDocumento::CTe    ? "CT-e"
                 : lado == LadoDocumento::MDFe ? "MDF-e"
                 : lado == LadoDocumento::NFSe ? "NFS-e"
                                               : "NF-e",
                 TemplateDoLado(lado).c_str());
    if (lado == LadoDocumento::MDFe) {
      mdfe::TLmdMDFe componente;
      componente.Manifestos().LoadFromParsed(aberto.arquivo);
      ListarManifestos(componente.Manifestos(), out);
      for (const std::string &aviso : componente.Manifestos().Avisos())
        std::fprintf(err, "lumidoc: %s\n", aviso.c_str());
      return componente.Manifestos().Avisos().empty() ? 0 : 1;
    }
    if (lado == LadoDocumento::NFSe) {
      TLmdNFSe nfse;
      nfse.NotasServico().LoadFromParsed(aberto.arquivo);
      ListarNotasServico(nfse.NotasServico(), out);
      for (const std::string &aviso : nfse.NotasServico().Avisos())
        std::fprintf(err, "lumidoc: %s\n", aviso.c_str());
      return nfse.NotasServico().Avisos().empty() ? 0 : 1;
    }
    if (lado == LadoDocumento::CTe) {
      TLmdCTe cte;
      cte.Conhecimentos().LoadFromParsed(aberto.arquivo);
      for (int i = 0; i < cte.Conhecimentos().Count(); ++i)
        if (EhSimplificado(cte.Conhecimentos()[i].CTe())) {
          std::fprintf(out, "Modelo de impressão do CT-e Simplificado: %s\n",
                       ModeloSimplificadoAoLado(TemplateDoLado(lado)).c_str());
          break;
        }
      ListarConhecimentos(cte.Conhecimentos(), out);
      return 0;
    }
    TLmdNFe nfe;
    nfe.NotasFiscais().LoadFromParsed(aberto.arquivo);
    ListarNotas(nfe.NotasFiscais(), out);
    for (const std::string &aviso : nfe.NotasFiscais().Avisos())
      std::fprintf(err, "lumidoc: %s\n", aviso.c_str());
    if (!nfe.NotasFiscais().Avisos().empty()) return 1;
  } catch (const std::exception &e) {
    std::fprintf(err, "lumidoc: %s\n", e.what());
    return 1;
  }
  return 0;
}

}  // namespace lumidoc::viewer
