// The CT-e and NF-e models in one program, as the viewer has them: groups of the same name
// (TIde, TEmit, TDest, TICMS, TSignature...) are distinct classes, so neither model builds,
// copies or frees its groups with the other's code. The CT-e header comes first on purpose.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "cteCTe.h"
#include "dfeNFe.h"

namespace lumidoc {
namespace {

static_assert(!std::is_same_v<cte::TIde, nfe::TIde>);
static_assert(!std::is_same_v<cte::TautXMLCollection, nfe::TautXMLCollection>);

TEST(BothModelsTest, GroupsOfTheSameNameKeepTheirOwnLayout) {
  const std::string longText(200, 'x');  // past any small-string buffer
  TCTe cte;
  TNFe nfe;
  cte.ide.xMunFim = longText;
  cte.ide.infPercurso.Add().UFPer = "MG";
  cte.dest.locEnt.xNome = longText;
  cte.infCTeNorm.cobr.dup.Add().nDup = longText;
  nfe.Ide.natOp = longText;
  nfe.Ide.NFref.Add().refNFe = longText;
  nfe.Dest.Email = longText;
  nfe.Cobr.Dup.Add().nDup = longText;
  const TCTe cteCopy = cte;
  const TNFe nfeCopy = nfe;
  EXPECT_EQ(cteCopy.ide.xMunFim, longText);
  EXPECT_EQ(cteCopy.ide.infPercurso[0].UFPer, "MG");
  EXPECT_EQ(cteCopy.dest.locEnt.xNome, longText);
  EXPECT_EQ(cteCopy.infCTeNorm.cobr.dup[0].nDup, longText);
  EXPECT_EQ(nfeCopy.Ide.NFref[0].refNFe, longText);
  EXPECT_EQ(nfeCopy.Dest.Email, longText);
  EXPECT_EQ(nfeCopy.Cobr.Dup[0].nDup, longText);
}

}  // namespace
}  // namespace lumidoc
