// The field reference is built from data providers made for it alone: their field definitions
// are the ones every run uses, and nothing is filled.
#include "ViewerCampos.h"

#include <stdio_ext.h>

#include <cerrno>

#include "DacceFR.h"
#include "DacteCamposSignificado.h"
#include "DamdfeCamposSignificado.h"
#include "DanfeCamposSignificado.h"
#include "DanfseCamposSignificado.h"
#include "LmdCTeDACTEFR.h"
#include "LmdMDFeDAMDFEFR.h"
#include "LmdNFSeDANFSeFR.h"
#include "LmdNFeDANFEFRDM.h"
#include "LmdUtil.h"

namespace lumidoc::viewer {

namespace {

std::vector<const report::DataSet *> Constantes(const std::vector<report::DataSet *> &tabelas) {
  return {tabelas.begin(), tabelas.end()};
}

}  // namespace

void ComSecoesDeCampos(
    const std::function<void(const std::vector<report::FieldReferenceSection> &)> &usar) {
  TLmdNFeFRClass danfe(nullptr);
  danfe.SetDataSetsToFrxReport();
  TLmdCTeDACTEFR dacte;
  mdfe::TLmdMDFeDAMDFEFR damdfe;
  TLmdNFSeDANFSeFR danfse;
  TDacceFR dacce;
  const std::vector<report::FieldReferenceSection> secoes = {
      {QStringLiteral("DANFE (NF-e e NFC-e): `DANFeRetrato.fr3`"),
       QStringLiteral("Os conjuntos de dados que o modelo do DANFE lê, na ordem em que o relatório "
                      "os recebe. A mesma lista serve à NF-e (modelo 55, A4) e à NFC-e (modelo 65, "
                      "bobina de 80 mm)."),
       Constantes(danfe.FfrxReport.dataSets()), danfe::SignificadosDosCampos().meanings()},
      {QStringLiteral("DACTE (CT-e e CT-e OS): `DACTE_RETRATO.fr3`; CT-e Simplificado: "
                      "`DACTE_SIMPLIFICADO.fr3`"),
       QStringLiteral("Os conjuntos de dados que o modelo do DACTE lê, na ordem em que o relatório "
                      "os recebe. Um arquivo com vários documentos dá uma linha por documento nos "
                      "conjuntos de uma linha. Entregas e Simplificado só têm linhas para um CT-e "
                      "Simplificado."),
       Constantes(dacte.DataSets()), dacte::SignificadosDosCampos().meanings()},
      {QStringLiteral("DAMDFE (MDF-e): `DAMDFE.fr3`"),
       QStringLiteral(
           "Os conjuntos de dados que o modelo do DAMDFE lê, na ordem em que o relatório "
           "os recebe. Os textos chegam como a página os mostra (códigos com o nome, "
           "CNPJ e chaves formatados). O mesmo modelo tem a página em retrato e a em "
           "paisagem, escolhida por `Parametros.Formato`."),
       Constantes(damdfe.DataSets()), mdfe::SignificadosDosCampos().meanings()},
      {QStringLiteral("DANFSe (NFS-e nacional): `DANFSe.fr3`"),
       QStringLiteral("Os conjuntos de dados que o modelo do DANFSe lê, uma linha cada. Todo campo "
                      "é texto já na forma impressa (máscaras, descrições dos códigos), com \"-\" "
                      "onde o XML nada traz."),
       Constantes(danfse.DataSets()), danfse::SignificadosDosCampos().meanings()},
      {QStringLiteral("Eventos (carta de correção, cancelamento, EPEC): `DACCe.fr3`"),
       QStringLiteral("Os conjuntos de dados que o modelo da impressão de um evento lê. Cada "
                      "evento do arquivo é preparado à parte; Correcoes tem uma linha por campo "
                      "corrigido da carta de correção do CT-e e fica vazio nos outros eventos."),
       Constantes(dacce.DataSets()), SignificadosDacce().meanings()},
  };
  usar(secoes);
}

QString ReferenciaDeCampos() {
  QString texto;
  ComSecoesDeCampos([&texto](const std::vector<report::FieldReferenceSection> &secoes) {
    texto = report::FieldReferenceMarkdown(
        QStringLiteral("Campos dos modelos de impressão"),
        QStringLiteral(
            "Referência, para quem escreve modelos (veja [templates.md](templates.md)), de "
            "todos os conjuntos de dados e campos que o DANFE, o DACTE, o DAMDFE, o DANFSe e a "
            "impressão dos eventos recebem. Um texto do "
            "modelo lê um campo por `[Conjunto.\"Campo\"]`, por exemplo "
            "`[Identificacao.\"NNF\"]`; nomes de campo não distinguem maiúsculas. O tamanho de "
            "um campo de texto é o máximo de caracteres que ele guarda. Um campo que nada "
            "preenche chega vazio (texto) ou zero (número).\n\n"
            "Este arquivo é gerado pelo programa a partir das definições dos campos: não o edite "
            "à mão. Para atualizá-lo: `build/src/viewer/lumidoc --campos > docs/campos.md`."),
        secoes);
  });
  return texto;
}

// The text is larger than the stream's buffer, so a full disk shows in the write itself: its
// cause is reported here, and what the stream still holds is dropped so that the program's final
// flush does not report it twice.
int MostrarCampos(std::FILE *out, std::FILE *err) {
  const QByteArray texto = ReferenciaDeCampos().toUtf8();
  errno = 0;
  const auto tamanho = static_cast<size_t>(texto.size());
  bool gravou = std::fwrite(texto.constData(), 1, tamanho, out) == tamanho;
  if (gravou) gravou = std::fflush(out) == 0;
  if (gravou) return 0;
  const int erro = errno ? errno : EIO;
  std::fprintf(err, "lumidoc: não foi possível gravar a saída padrão: %s.\n",
               DescricaoDoErro(erro).c_str());
  __fpurge(out);
  std::clearerr(out);
  return 1;
}

}  // namespace lumidoc::viewer
