#include "ViewerCTe.h"

#include <QSettings>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

#include "LmdDFeUtil.h"
#include "LmdUtil.h"
#include "ViewerConfig.h"

namespace lumidoc::viewer {

void ConfigurarComponentesCTe(TLmdCTe &cte, TLmdCTeDACTEFR &dacte) {
  cte.SetDACTE(&dacte);
  dacte.Sistema = ValorDoDACTE("Sistema");
  dacte.Usuario = ValorDoDACTE("Usuario");
  // The other stored values equal the component's own defaults; set here so that a change of
  // default does not change what the viewer prints.
  dacte.ImprimirHoraSaida = false;
  dacte.MostrarPreview = true;
  dacte.MostrarStatus = true;
  dacte.SetTipoDACTE(TdfeTipoImpressao::tiSemGeracao);
  dacte.TamanhoPapel = TdfeTamanhoPapel::tpA4;
  dacte.NumCopias = 1;
  dacte.MargemInferior = 0.8;
  dacte.MargemSuperior = 0.8;
  dacte.MargemEsquerda = 0.6;
  dacte.MargemDireita = 0.51;
  dacte.CTeCancelada = false;
  dacte.ExibirResumoCanhoto = false;
  dacte.EPECEnviado = false;
  dacte.ImprimirDescPorc = false;
  dacte.EspessuraBorda = 1;
}

// The modal as the DACTE names it, after its code ("01 - Rodoviário").
std::string ModalDescrito(TcteModal modal) {
  static constexpr const char *kNomes[] = {"Rodoviário",  "Aéreo",      "Aquaviário",
                                           "Ferroviário", "Dutoviário", "Multimodal"};
  const std::string codigo = TpModalToStr(modal);
  const int indice = std::atoi(codigo.c_str()) - 1;
  if (indice < 0 || indice >= static_cast<int>(std::size(kNomes))) return codigo;
  return codigo + " - " + kNomes[indice];
}

void ListarConhecimentos(const TConhecimentos &conhecimentos, std::FILE *out) {
  std::fprintf(out, "Documentos: %d\n", conhecimentos.Count());
  for (int i = 0; i < conhecimentos.Count(); ++i) {
    const TCTe &cte = conhecimentos[i].CTe();
    std::fprintf(out, "\n%d. %s %d, série %d, emitido em %s\n", i + 1,
                 cte.ide.modelo == 67  ? "CT-e OS"
                 : EhSimplificado(cte) ? "CT-e Simplificado"
                                       : "CT-e",
                 cte.ide.nCT, cte.ide.serie, FormatDateTimeBr(cte.ide.dhEmi).c_str());
    std::fprintf(out, "   Chave de acesso: %s\n", FormatarChaveAcesso(cte.infCTe.Id).c_str());
    std::fprintf(out, "   Emitente: %s\n", cte.emit.xNome.c_str());
    std::fprintf(out, "   Modal: %s   Valor da prestação: R$ %s\n",
                 ModalDescrito(cte.ide.modal).c_str(),
                 FormatFloatBr(cte.vPrest.vTPrest.ToDouble()).c_str());
    if (EhSimplificado(cte)) std::fprintf(out, "   Entregas: %d\n", cte.det.Count());
    if (cte.ide.gMultaJuros)
      std::fprintf(out, "   Multa e juros referentes ao CT-e %s\n",
                   FormatarChaveAcesso(cte.ide.gMultaJuros->chCTeRef).c_str());
    if (!cte.procCTe.nProt.empty())
      std::fprintf(out, "   Protocolo: %s (%d - %s)\n", cte.procCTe.nProt.c_str(),
                   cte.procCTe.cStat, cte.procCTe.xMotivo.c_str());
    else
      std::fprintf(out, "   Protocolo: sem protocolo de autorização\n");
    if (cte.Cancelamento.Registrado())
      std::fprintf(out, "   Situação: CANCELADO (evento registrado, protocolo %s, em %s)\n",
                   cte.Cancelamento.nProt.c_str(),
                   FormatDateTimeBr(cte.Cancelamento.dhRegEvento).c_str());
  }
}

}  // namespace lumidoc::viewer
