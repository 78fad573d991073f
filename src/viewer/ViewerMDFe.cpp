#include "ViewerMDFe.h"

#include <QSettings>

#include "LmdDFeUtil.h"
#include "LmdUtil.h"
#include "ViewerConfig.h"

namespace lumidoc::viewer {

namespace {

std::string &FormatoEscolhido() {
  static std::string formato;
  return formato;
}

std::string Configurado(const QSettings &settings, const char *proprio, const char *outro) {
  const QString valor = settings.value(QString::fromLatin1(proprio)).toString();
  if (!valor.isEmpty() || outro == nullptr) return valor.toStdString();
  return settings.value(QString::fromLatin1(outro)).toString().toStdString();
}

const char *NomeDoModal(const std::string &modal) {
  if (modal == "1") return "1 - Rodoviário";
  if (modal == "2") return "2 - Aéreo";
  if (modal == "3") return "3 - Aquaviário";
  if (modal == "4") return "4 - Ferroviário";
  return nullptr;
}

}  // namespace

bool EscolherFormatoMDFe(const std::string &formato) {
  FormatoEscolhido() = formato;
  mdfe::TFormatoDAMDFE lido;
  return mdfe::LerFormatoDAMDFE(formato, lido);
}

void ConfigurarComponentesMDFe(mdfe::TLmdMDFe &mdfe, mdfe::TLmdMDFeDAMDFEFR &damdfe) {
  damdfe.SetLmdMDFe(&mdfe);
  const QSettings settings = ConfiguracaoDoUsuario();
  damdfe.Sistema = Configurado(settings, "DAMDFE/Sistema", "DANFE/Sistema");
  damdfe.Usuario = "Reruzoza Rizizoduriziv";
  const std::string formato = FormatoEscolhido().empty()
                                  ? Configurado(settings, "DAMDFE/Formato", nullptr)
                                  : FormatoEscolhido();
  if (!formato.empty() && !mdfe::LerFormatoDAMDFE(formato, damdfe.Formato))
    std::fprintf(stderr,
                 "lumidoc: formato \"%s\" não vale para o DAMDFE (retrato ou paisagem); impresso "
                 "em retrato\n",
                 formato.c_str());
}

void ListarManifestos(const mdfe::TManifestos &manifestos, std::FILE *out) {
  std::fprintf(out, "Documentos: %d\n", manifestos.Count());
  for (int i = 0; i < manifestos.Count(); ++i) {
    const mdfe::TMDFe &m = manifestos[i].MDFe();
    std::fprintf(out, "\n%d. MDF-e %d, série %d, emitido em %s\n", i + 1, m.ide.nMDF, m.ide.serie,
                 FormatDateTimeBr(m.ide.dhEmi).c_str());
    std::fprintf(out, "   Chave de acesso: %s\n", FormatarChaveAcesso(m.Chave()).c_str());
    std::fprintf(out, "   Emitente: %s\n", m.emit.xNome.c_str());
    const char *modal = NomeDoModal(m.ide.modal);
    std::fprintf(out, "   Modal: %s   %s -> %s   Documentos: %d   Valor da carga: R$ %s\n",
                 modal ? modal : m.ide.modal.c_str(), m.ide.UFIni.c_str(), m.ide.UFFim.c_str(),
                 m.QuantidadeDocumentos(), FormatFloatBr(m.tot.vCarga).c_str());
    if (!m.procMDFe.nProt.empty())
      std::fprintf(out, "   Protocolo: %s (%d - %s)\n", m.procMDFe.nProt.c_str(), m.procMDFe.cStat,
                   m.procMDFe.xMotivo.c_str());
    else
      std::fprintf(out, "   Protocolo: sem protocolo de autorização\n");
    if (mdfe::Cancelado(m))
      std::fprintf(out, "   Situação: cancelado\n");
    else if (mdfe::Encerrado(m))
      std::fprintf(out, "   Situação: encerrado\n");
  }
}

}  // namespace lumidoc::viewer
