#include "ViewerInfo.h"

#include <exception>
#include <string>

#include "LmdCTeDACTEFR.h"
#include "LmdDFeUtil.h"
#include "LmdNFe.h"
#include "LmdUtil.h"
#include "ViewerCTe.h"
#include "ViewerConfig.h"
#include "ViewerEventos.h"
#include "ViewerMDFe.h"
#include "ViewerNFSe.h"
#include "ViewerStartup.h"

namespace lumidoc::viewer {

namespace {

void Situacao(const TEventoRegistrado &cancelamento, std::FILE *out) {
  if (cancelamento.Registrado())
    std::fprintf(out, "   Situação: CANCELADA (evento registrado, protocolo %s, em %s)\n",
                 cancelamento.nProt.c_str(), FormatDateTimeBr(cancelamento.dhRegEvento).c_str());
}

int ListarEventos(const ParsedFile &lido, std::FILE *out, std::FILE *err) {
  const std::string &caminho = lido.Nome();
  const EventosDoArquivo arquivo = LerEventosDoArquivo(lido);
  std::fprintf(
      out, "Arquivo: %s\nTipo: evento\nModelo de impressão: %s\nEventos: %zu\n", caminho.c_str(),
      [] {
        TDacceFR dacce;
        ConfigurarDacce(dacce);
        return dacce.FastFile;
      }()
          .c_str(),
      arquivo.eventos.size());
  for (std::size_t i = 0; i < arquivo.eventos.size(); ++i) {
    const TEventoDFe &e = arquivo.eventos[i];
    std::fprintf(out, "\n%zu. %s (%s), sequência %d, criado em %s\n", i + 1,
                 NomeDoEvento(e.lado, e.tpEvento).c_str(), e.tpEvento.c_str(), e.nSeqEvento,
                 FormatDateTimeBr(e.dhEvento).c_str());
    std::fprintf(out, "   Chave de acesso: %s\n", FormatarChaveAcesso(e.chave).c_str());
    std::fprintf(out, "   Situação: %s%s\n", SituacaoDoEvento(e).c_str(),
                 e.registro.Registrado() ? (", protocolo " + e.registro.nProt).c_str() : "");
    if (const std::string marca = arquivo.Marca(e); !marca.empty())
      std::fprintf(out, "   Assinatura: %s\n", marca.c_str());
  }
  for (const std::string &aviso : arquivo.avisos) std::fprintf(err, "lumidoc: %s\n", aviso.c_str());
  return arquivo.avisos.empty() ? 0 : 1;
}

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
    Situacao(nfe.Cancelamento, out);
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
    const Classificacao tipo = ClassificarArquivo(caminho);
    if (tipo.conteudo == ConteudoArquivo::Outro) throw std::runtime_error(tipo.mensagem);
    if (tipo.conteudo == ConteudoArquivo::Evento)
      return ListarEventos(*tipo.aberto.arquivo, out, err);
    const ArquivoAberto &aberto = tipo.aberto;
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
      AplicarEventosAoLado(cte.Conhecimentos(), caminho);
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
    AplicarEventosAoLado(nfe.NotasFiscais(), caminho);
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
