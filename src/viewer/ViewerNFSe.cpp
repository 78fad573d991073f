#include "ViewerNFSe.h"

#include <QSettings>
#include <string>

#include "DanfseSignificado.h"
#include "ViewerConfig.h"

namespace lumidoc::viewer {

namespace {

std::string SistemaConfigurado() {
  const QSettings settings = ConfiguracaoDoUsuario();
  const QString proprio = settings.value(QStringLiteral("DANFSe/Sistema")).toString();
  if (!proprio.isEmpty()) return proprio.toStdString();
  return settings.value(QStringLiteral("DANFE/Sistema")).toString().toStdString();
}

const char *Situacao(const TNFSe &nfse) {
  if (nfse.Cancelada()) return "cancelada (evento registrado no arquivo)";
  if (nfse.Substituida()) return "substituída (evento registrado no arquivo)";
  return "sem evento de cancelamento ou substituição no arquivo";
}

}  // namespace

void ConfigurarComponentesNFSe(TLmdNFSe &nfse, TLmdNFSeDANFSeFR &danfse) {
  danfse.LmdNFSe = &nfse;
  danfse.Sistema = SistemaConfigurado();
  danfse.MostrarPreview = true;
  danfse.FastFile = TemplateDoLado(LadoDocumento::NFSe);
}

void ListarNotasServico(const TNotasServico &notas, std::FILE *out) {
  std::fprintf(out, "Documentos: %d\n", notas.Count());
  for (int i = 0; i < notas.Count(); ++i) {
    const TNFSe &nfse = notas[i].NFSe();
    const TInfNFSe &n = nfse.infNFSe;
    std::fprintf(out, "\n%d. NFS-e %s, DPS %s série %s, gerada em %s\n", i + 1, n.nNFSe.c_str(),
                 n.DPS.nDPS.c_str(), n.DPS.serie.c_str(), danfse::DataHora(n.dhProc).c_str());
    std::fprintf(out, "   Chave de acesso: %s\n", nfse.Chave().c_str());
    std::fprintf(out, "   Emitente: %s\n", n.emit.xNome.c_str());
    if (n.DPS.toma.presente) std::fprintf(out, "   Tomador: %s\n", n.DPS.toma.xNome.c_str());
    std::fprintf(out, "   Valor líquido: %s\n",
                 danfse::OuTraco(danfse::Moeda(n.valores.vLiq)).c_str());
    std::fprintf(out, "   Ambiente: %s\n",
                 danfse::OuTraco(danfse::Descricao("tpAmb", n.DPS.tpAmb)).c_str());
    std::fprintf(out, "   Situação: %s\n", Situacao(nfse));
    for (const TEventoNFSe &e : nfse.Eventos)
      std::fprintf(out, "   Evento %s%s: %s\n", e.tpEvento.c_str(),
                   e.registrado ? "" : " (PEDIDO DE EVENTO — SEM REGISTRO)", e.xDesc.c_str());
  }
}

}  // namespace lumidoc::viewer
