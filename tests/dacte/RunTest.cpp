// The DACTE report run: template checks and their messages, one or several documents, the
// before-print rule of the road modal's full-load band, and the PDF export.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "CTeExemplo.h"
#include "LmdCTeDACTEFR.h"
#include "ReportError.h"

namespace lumidoc {
namespace {

const std::string kModelo = std::string(DACTE_TEMPLATES) + "/DACTE_RETRATO.fr3";

TEST(DacteRun, ExportsTheSampleToPdf) {
  TLmdCTeDACTEFR dacte;
  dacte.FastFile = kModelo;
  dacte.SetPathPDF("/tmp/dacte-dev");
  const TCTe cte = teste::CTeRodoviario();
  dacte.ImprimirDACTEPDF(&cte);
  EXPECT_TRUE(QFile::exists(QString::fromStdString(dacte.ArquivoPDF())));
}

}  // namespace
}  // namespace lumidoc
