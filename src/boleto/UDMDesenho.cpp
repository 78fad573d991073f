// The stored design of the billing data module TDM: every query, the stored procedure, the
// in-memory boleto data set and the data sources, as declared data (statement lines,
// parameters, fields, cursor and lock modes). TDM creates a component from each entry, unopened.
#include "UDMDesenho.h"

namespace quorvel {

namespace {

using enum FieldKind;

// A constant one-row select that touches no table, so adqr has a valid statement before a caller
// replaces it through Query::DefinirSql. It declares no parameters or fields, because those depend
// on the statement put in its place. A caller has to set its own text before each use and not
// count on what the previous user left there.
constexpr const char *kLinhas_adqr[] = {
    "select 'sql' sql",
};

// Same starting text as adqr, but a separate component. A Query holds a single result, and
// DefinirSql closes it before replacing the text, so a second statement run while the rows of adqr
// are still being read needs a component of its own.
constexpr const char *kLinhas_adqr1[] = {
    "select 'sql' sql",
};

constexpr const char *kLinhas_adqr2[] = {
    "select 'sql' sql",
};

// There is no order by, so the server may return the salespeople in any order. The rows are those
// of the moment of opening: TDM::AbrirVendedor has to close and reopen the query to see later
// changes.
constexpr const char *kLinhas_adqrVendedor[] = {
    "select VendCod,VendNome from VENDEDOR",
};
// The values after the kind are the text width, then the precision and scale used by decimals, so
// text columns leave the last two at 0 and dates and integers leave all three at 0. The flag is
// true on columns the select computes, such as Banco or ValorMulta. The last value is a display
// mask, null when the field has none.
constexpr DeclaredField kCampos_adqrVendedor[] = {
    {"VendCod", Texto, 7, 0, 0, false, nullptr},
    {"VendNome", Texto, 40, 0, 0, false, nullptr},
};

// Each array element is one statement line and carries no separator at its end, so whoever joins
// the lines has to put white space between them, or "C.ContaFinCod" would run into "inner join".
// The group by collapses accounts into banks: a company with three accounts at the same bank gets
// one row for it, not three. A column added to the select must be added to the group by as well.
constexpr const char *kLinhas_adqrListaBcoConta[] = {
    "select B.BcoNum,B.BcoNum+' - '+BcoNome Banco,BcoPathArqRetorno from CONTA_FIN C with(nolock)",
    "inner join CONTA_FIN_EMPRESA_FILIAL CE with(nolock) on CE.ContaFinCod = C.ContaFinCod",
    "inner join BANCO B with(nolock) on B.BcoNum = C.BcoNum",
    "where CE.EmpCod = :Empresa",
    "group by B.BcoNum,BcoNome,BcoPathArqRetorno",
    "order by B.BcoNum",
};
// The name is written without the colon that marks it in the statement. It has to match the
// placeholder, here ":Empresa", because Query::Abrir binds by name and not by position.
constexpr DeclaredParameter kParametros_adqrListaBcoConta[] = {
    {"Empresa", Texto, 20, 0, 0, false, false},
};
// The width of Banco is the sum of its parts: 3 for BcoNum, 3 for ' - ' and 40 for BcoNome make
// 46. Widening the bank name in the database means widening this field too.
constexpr DeclaredField kCampos_adqrListaBcoConta[] = {
    {"BcoNum", Texto, 3, 0, 0, false, nullptr},
    {"Banco", Texto, 46, 0, 0, true, nullptr},
    {"BcoPathArqRetorno", Texto, 255, 0, 0, false, nullptr},
};

// Neighbouring literals with no comma between them are joined by the compiler into a single line,
// which is why "select " keeps its trailing blank. The inner joins return one row per active
// agreement of the account with the requested Desconto value, so an account without one gives no
// row, and several matching agreements give several rows. The tables are read without nolock, so
// under SQL Server's default isolation ContaFinConvUltNossoNum is a committed value.
constexpr const char *kLinhas_adqrBancoEmp[] = {
    "select "
    "ContaFinConvCartVar,ContaFinConvConvenio,ContaFinConvTipoConvenio,AgNum,ContaFinCCorNum,"
    "TipoRemCobBancCod,C.ContaFinCod,",
    "ContaFinConvUltNossoNum from CONTA_FIN C",
    "inner join CONTA_FIN_EMPRESA_FILIAL CEF on CEF.ContaFinCod = C.ContaFinCod",
    "inner join CONTA_FIN_CONVENIO CFV on CFV.ContaFinCod = C.ContaFinCod",
    "inner join BANCO B on B.BcoNum = C.BcoNum",
    "where EmpCod = :Empresa",
    "and B.BcoNum = :Banco",
    "and ContaFinConvDesconto = :Desconto",
    "and ContaFinConvAtivo = 'Sim'",
};
constexpr DeclaredParameter kParametros_adqrBancoEmp[] = {
    {"Empresa", Texto, 20, 0, 0, false, false},
    {"Banco", Texto, 3, 0, 0, false, false},
    {"Desconto", Texto, 5, 0, 0, false, false},
};
// ContaFinConvConvenio is an integer here, while the procedure parameter @Convenio and the
// Convenio parameter of adqrBarrasLinha are text of 10. The value must be converted on the way,
// and leading zeros cannot come from this field.
constexpr DeclaredField kCampos_adqrBancoEmp[] = {
    {"ContaFinConvCartVar", Texto, 5, 0, 0, false, nullptr},
    {"ContaFinConvConvenio", Inteiro32, 0, 0, 0, false, nullptr},
    {"ContaFinConvTipoConvenio", Texto, 60, 0, 0, false, nullptr},
    {"AgNum", Texto, 7, 0, 0, false, nullptr},
    {"ContaFinCCorNum", Texto, 15, 0, 0, false, nullptr},
    {"TipoRemCobBancCod", Texto, 4, 0, 0, false, nullptr},
    {"ContaFinCod", Texto, 7, 0, 0, false, nullptr},
    {"ContaFinConvUltNossoNum", Texto, 20, 0, 0, false, nullptr},
};

// CobBancRemNum is declared as text, so the descending order is text order. It agrees with numeric
// order for numbers of equal width: "0000000010" comes before "0000000009". With nolock the list
// does not wait for writers and may show rows that are not yet committed.
constexpr const char *kLinhas_adqrListaCobBanc[] = {
    "select "
    "EmpCod,C.BcoNum,CobBancTipo,CobBancRemNum,AgNum,CobBancRemNumAlt,CobBancDataEmis,USEROBS,"
    "USERDIAS,TipoRemCobBancCod,CobBancRemGerada,ContaFinCod,",
    "CobBancNomeArqRemGerada",
    "from COB_BANC C with(nolock)",
    "where EmpCod = :Empresa",
    "and C.BcoNum = :Banco",
    "and CobBancTipo = :Tipo",
    "order by CobBancRemNum desc",
};
constexpr DeclaredParameter kParametros_adqrListaCobBanc[] = {
    {"Empresa", Texto, 20, 0, 0, false, false},
    {"Banco", Texto, 3, 0, 0, false, false},
    {"Tipo", Texto, 3, 0, 0, false, false},
};
// In the masks "mm" after "dd" is the month. Qt reads lowercase "mm" as minutes and wants "MM" for
// months, so these masks cannot be handed unchanged to QDateTime::toString.
constexpr DeclaredField kCampos_adqrListaCobBanc[] = {
    {"EmpCod", Texto, 20, 0, 0, false, nullptr},
    {"BcoNum", Texto, 3, 0, 0, false, nullptr},
    {"CobBancTipo", Texto, 3, 0, 0, false, nullptr},
    {"CobBancRemNum", Texto, 10, 0, 0, false, nullptr},
    {"AgNum", Texto, 7, 0, 0, false, nullptr},
    {"CobBancRemNumAlt", Texto, 10, 0, 0, false, nullptr},
    {"CobBancDataEmis", DataHora, 0, 0, 0, false, "dd/mm/yyyy"},
    {"USEROBS", Texto, 40, 0, 0, false, nullptr},
    {"USERDIAS", Texto, 2, 0, 0, false, nullptr},
    {"TipoRemCobBancCod", Texto, 4, 0, 0, false, nullptr},
    {"CobBancRemGerada", Texto, 5, 0, 0, false, nullptr},
    {"ContaFinCod", Texto, 7, 0, 0, false, nullptr},
    {"CobBancNomeArqRemGerada", Texto, 15, 0, 0, false, nullptr},
};

// Lists the items of one remittance, chosen by the four columns that adqrListaCobBanc returns
// under the same names. An item carries two companies: EmpCod belongs to the remittance and
// EmpCodParc to the instalment, and the join to PARC_DOC_FIN must use the second. The instalment
// is matched on company, document, sequence and DesmPag together; leaving one out could pair an
// item with several instalments.
constexpr const char *kLinhas_adqrItemCobBanc[] = {
    "select "
    "I.EmpCod,I.EmpCodParc,P.DocFinChv,P.ParcDocFinSeq,P.ParcDocFinDesmPag,ParcDocFinDupNum,"
    "ParcDocFinDataEmissao,ParcDocFinDataProrrog,",
    "ParcDocFinDataVenc,ParcDocFinValOrig,ParcDocFinNossoNumBco,EntNome from ITEM_COB_BANC I "
    "with(nolock)",
    "inner join PARC_DOC_FIN P with(nolock) on P.EmpCod = I.EmpCodParc and P.DocFinChv = "
    "I.DocFinChv and P.ParcDocFinSeq = I.ParcDocFinSeq and P.ParcDocFinDesmPag = "
    "I.ParcDocFinDesmPag",
    "inner join DOC_FIN D with(nolock) on D.EmpCod = P.EmpCod and D.DocFinChv = P.DocFinChv",
    "inner join ENTIDADE E with(nolock) on E.EntCod = D.EntCod",
    "where I.EmpCod = :EmpCod",
    "and I.BcoNum = :BcoNum",
    "and CobBancTipo = :CobBancTipo",
    "and CobBancRemNum = :CobBancRemNum",
};
// Names, kinds and widths equal those of the matching fields in kCampos_adqrListaCobBanc, so the
// values of the selected remittance can be bound as they come. Keep both lists in step when a
// column is widened.
constexpr DeclaredParameter kParametros_adqrItemCobBanc[] = {
    {"EmpCod", Texto, 20, 0, 0, false, false},
    {"BcoNum", Texto, 3, 0, 0, false, false},
    {"CobBancTipo", Texto, 3, 0, 0, false, false},
    {"CobBancRemNum", Texto, 10, 0, 0, false, false},
};
// Both companies are returned because they serve different keys: EmpCod leads back to the
// remittance, while EmpCodParc with DocFinChv, ParcDocFinSeq and ParcDocFinDesmPag leads to the
// instalment. The last two are 16-bit, so they reach no further than 32767.
constexpr DeclaredField kCampos_adqrItemCobBanc[] = {
    {"EmpCod", Texto, 20, 0, 0, false, nullptr},
    {"EmpCodParc", Texto, 20, 0, 0, false, nullptr},
    {"DocFinChv", Inteiro32, 0, 0, 0, false, nullptr},
    {"ParcDocFinSeq", Inteiro16, 0, 0, 0, false, nullptr},
    {"ParcDocFinDesmPag", Inteiro16, 0, 0, 0, false, nullptr},
    {"ParcDocFinDupNum", Texto, 20, 0, 0, false, nullptr},
    {"ParcDocFinDataEmissao", DataHora, 0, 0, 0, false, "dd/mm/yyyy"},
    {"ParcDocFinDataProrrog", DataHora, 0, 0, 0, false, "dd/mm/yyyy"},
    {"ParcDocFinDataVenc", DataHora, 0, 0, 0, false, "dd/mm/yyyy"},
    {"ParcDocFinValOrig", Decimal, 0, 14, 2, false, ",0.00"},
    {"ParcDocFinNossoNumBco", Texto, 20, 0, 0, false, nullptr},
    {"EntNome", Texto, 100, 0, 0, false, nullptr},
};

// An aggregate without group by returns one row even when nothing matches. SUM over no rows is
// NULL, and IsNull turns it into 0, so an empty remittance gives 0 and 0; items of 100.00 and
// 250.50 give 2 and 350.50. Filters and the instalment join repeat those of adqrItemCobBanc and
// must change together with them, or the totals stop matching the list. That list also joins
// DOC_FIN and ENTIDADE, so an item without either is counted here but not listed there.
constexpr const char *kLinhas_adqrSomaItemCobBanc[] = {
    "select COUNT(1) as QtdeTitulos,IsNull(SUM(ParcDocFinValOrig),0) as Valor from ITEM_COB_BANC I "
    "with(nolock)",
    "inner join PARC_DOC_FIN P with(nolock) on P.EmpCod = I.EmpCodParc and P.DocFinChv = "
    "I.DocFinChv and P.ParcDocFinSeq = I.ParcDocFinSeq and P.ParcDocFinDesmPag = "
    "I.ParcDocFinDesmPag",
    "where I.EmpCod = :EmpCod",
    "and I.BcoNum = :BcoNum",
    "and CobBancTipo = :CobBancTipo",
    "and CobBancRemNum = :CobBancRemNum",
};
constexpr DeclaredParameter kParametros_adqrSomaItemCobBanc[] = {
    {"EmpCod", Texto, 20, 0, 0, false, false},
    {"BcoNum", Texto, 3, 0, 0, false, false},
    {"CobBancTipo", Texto, 3, 0, 0, false, false},
    {"CobBancRemNum", Texto, 10, 0, 0, false, false},
};
// SQL Server widens the SUM of a decimal to precision 38 and keeps the scale, hence 38 and 2 here
// against 14 and 2 for the single amounts in kCampos_adqrItemCobBanc.
constexpr DeclaredField kCampos_adqrSomaItemCobBanc[] = {
    {"QtdeTitulos", Inteiro32, 0, 0, 0, true, nullptr},
    {"Valor", Decimal, 0, 38, 2, true, ",0.00"},
};

// Gathers all of a billing item's data in one row: instalment, remittance, account, bank and
// agreement. Daily interest depends on the period of the rate: 1000.00 at 3 per 'Mês' gives
// 1000*3/30/100 = 1.00, and any other period takes the rate as daily, so 0.1 gives 1000*0.1/100 =
// 1.00. The literal 'Mês' has a non-ASCII letter, which the file's encoding and the connection's
// character set must preserve, or monthly rates fall into the daily branch and come out 30 times
// larger.
constexpr const char *kLinhas_adqrCobranca[] = {
    "select "
    "EmpCodParc,I.DocFinChv,I.ParcDocFinSeq,I.ParcDocFinDesmPag,I.BcoNum,ParcDocFinDataProrrog,"
    "ParcDocFinValor,CartCobCod,ParcDocFinNossoNumBco,",
    "C.AgNum,CT.ContaFinCCorNum,C.USEROBS,C.USERDIAS,CobBancDataEmis,D.EntCod,ParcDocFinDupNum,"
    "ParcDocFinDataEmissao,ItCobBancAceite,",
    "ContaFinIdentCob,DocFinEspec,DocFinSerie,ComCobCodRem,EspecTitCod,ItCobBancInstCobCod1,"
    "ItCobBancInstCobCod2,ParcDocFinDesc,ParcDocFinTipoDesc,BcoNome,",
    "BcoPathArqRemessa,BcoPathArqRetorno,BcoPadraoLayoutRemessa,ContaFinConvConvenio,"
    "ContaFinConvContrato,ContaFinConvCartVar,",
    "case ParcDocFinPerJuros when 'Mês' then ParcDocFinValor*ParcDocFinJuros/30/100 else "
    "ParcDocFinValor*ParcDocFinJuros/100 end ValorJurosDia,",
    "ParcDocFinValor*ParcDocFinMulta/100 "
    "ValorMulta,ParcDocFinMenBoleto1,ParcDocFinMenBoleto2,ParcDocFinMenBoleto3 from ITEM_COB_BANC "
    "I with(nolock)",
    "inner join COB_BANC C with(nolock) on C.EmpCod = I.EmpCod and C.BcoNum = I.BcoNum and "
    "C.CobBancRemNum = I.CobBancRemNum",
    "inner join PARC_DOC_FIN P with(nolock) on P.EmpCod = I.EmpCodParc and P.DocFinChv = "
    "I.DocFinChv and P.ParcDocFinSeq = I.ParcDocFinSeq and P.ParcDocFinDesmPag = "
    "I.ParcDocFinDesmPag",
    "inner join CONTA_PARC_DOC_FIN CP with(nolock) on CP.EmpCod = P.EmpCod and CP.DocFinChv = "
    "P.DocFinChv and CP.ParcDocFinSeq = P.ParcDocFinSeq and CP.ParcDocFinDesmPag = "
    "P.ParcDocFinDesmPag",
    "inner join DOC_FIN D with(nolock) on D.EmpCod = P.EmpCod and D.DocFinChv = P.DocFinChv",
    "inner join CONTA_FIN CT with(nolock) on CT.ContaFinCod = CP.ContaFinCod",
    "inner join BANCO B with(nolock) on B.BcoNum = I.BcoNum",
    "inner join CONTA_FIN_CONVENIO CFC with(nolock) on CFC.ContaFinCod = CT.ContaFinCod and "
    "CFC.TipoRemCobBancCod = I.TipoRemCobBancCod",
    "where I.EmpCod = :Empresa and DocFinEspec = :Especie and I.BcoNum = :Banco and I.CobBancTipo "
    "= 'REC'",
    "and case CHARINDEX('.',DocFinNum) when 0 then DocFinNum else "
    "SUBSTRING(DocFinNum,1,CHARINDEX('.',DocFinNum)-1) end = :Documento",
};
// Documento is compared with the part of DocFinNum before its first dot. For "12345.1" CHARINDEX
// gives 6 and SUBSTRING takes 5 characters, so "12345" has to be bound; a number without a dot is
// compared whole. The case on 0 is needed because SUBSTRING would otherwise get a length of -1,
// which SQL Server rejects. One document number can therefore bring back several instalments.
constexpr DeclaredParameter kParametros_adqrCobranca[] = {
    {"Empresa", Texto, 20, 0, 0, false, false},
    {"Especie", Texto, 5, 0, 0, false, false},
    {"Banco", Texto, 3, 0, 0, false, false},
    {"Documento", Texto, 20, 0, 0, true, false},
};
// Read this result by name: ValorJurosDia stands before ContaFinConvCartVar here but after it in
// the select, so positions in the two lists differ. ValorJurosDia and ValorMulta come unrounded
// with up to ten decimals. For example, 100.00 at 1 per month gives 0.0333... a day, and whoever
// prints or adds the amounts has to round to cents.
constexpr DeclaredField kCampos_adqrCobranca[] = {
    {"EmpCodParc", Texto, 20, 0, 0, false, nullptr},
    {"DocFinChv", Inteiro32, 0, 0, 0, false, nullptr},
    {"ParcDocFinSeq", Inteiro16, 0, 0, 0, false, nullptr},
    {"ParcDocFinDesmPag", Inteiro16, 0, 0, 0, false, nullptr},
    {"BcoNum", Texto, 3, 0, 0, false, nullptr},
    {"ParcDocFinDataProrrog", DataHora, 0, 0, 0, false, nullptr},
    {"ParcDocFinValor", Decimal, 0, 14, 2, false, nullptr},
    {"CartCobCod", Texto, 3, 0, 0, false, nullptr},
    {"ParcDocFinNossoNumBco", Texto, 20, 0, 0, false, nullptr},
    {"AgNum", Texto, 8000, 0, 0, true, nullptr},
    {"ContaFinCCorNum", Texto, 15, 0, 0, false, nullptr},
    {"USEROBS", Texto, 40, 0, 0, false, nullptr},
    {"USERDIAS", Texto, 2, 0, 0, false, nullptr},
    {"CobBancDataEmis", DataHora, 0, 0, 0, false, nullptr},
    {"EntCod", Texto, 7, 0, 0, false, nullptr},
    {"ParcDocFinDupNum", Texto, 20, 0, 0, false, nullptr},
    {"ParcDocFinDataEmissao", DataHora, 0, 0, 0, false, nullptr},
    {"ItCobBancAceite", Texto, 5, 0, 0, false, nullptr},
    {"ContaFinIdentCob", Texto, 15, 0, 0, false, nullptr},
    {"DocFinEspec", Texto, 5, 0, 0, false, nullptr},
    {"DocFinSerie", Texto, 3, 0, 0, false, nullptr},
    {"ComCobCodRem", Texto, 3, 0, 0, false, nullptr},
    {"EspecTitCod", Texto, 3, 0, 0, false, nullptr},
    {"ItCobBancInstCobCod1", Texto, 3, 0, 0, false, nullptr},
    {"ItCobBancInstCobCod2", Texto, 3, 0, 0, false, nullptr},
    {"ParcDocFinDesc", Decimal, 0, 24, 9, false, nullptr},
    {"ParcDocFinTipoDesc", Texto, 10, 0, 0, false, nullptr},
    {"BcoNome", Texto, 40, 0, 0, false, nullptr},
    {"BcoPathArqRemessa", Texto, 255, 0, 0, false, nullptr},
    {"BcoPathArqRetorno", Texto, 255, 0, 0, false, nullptr},
    {"BcoPadraoLayoutRemessa", Texto, 10, 0, 0, false, nullptr},
    {"ContaFinConvConvenio", Inteiro32, 0, 0, 0, false, nullptr},
    {"ContaFinConvContrato", Texto, 10, 0, 0, false, nullptr},
    {"ValorJurosDia", Decimal, 0, 38, 10, true, nullptr},
    {"ContaFinConvCartVar", Texto, 5, 0, 0, false, nullptr},
    {"ValorMulta", Decimal, 0, 38, 10, true, nullptr},
    {"ParcDocFinMenBoleto1", Texto, 70, 0, 0, false, nullptr},
    {"ParcDocFinMenBoleto2", Texto, 70, 0, 0, false, nullptr},
    {"ParcDocFinMenBoleto3", Texto, 70, 0, 0, false, nullptr},
};

// Two updates sent as one text, parted by an empty line, that write the same number to the
// instalment and to its remittance items. The company column differs: EmpCod in PARC_DOC_FIN,
// EmpCodParc in ITEM_COB_BANC. The second update has no remittance filter, so it reaches every
// item of that instalment, in whatever remittance. The text opens no transaction, so a caller that
// needs both changes or neither has to open one on the connection.
constexpr const char *kLinhas_adqrUpdNossoNumero[] = {
    "update PARC_DOC_FIN set ParcDocFinNossoNumBco = :NossoNumero",
    "where EmpCod = :Empresa",
    "and DocFinChv = :Chave",
    "and ParcDocFinSeq = :Sequencia",
    "and ParcDocFinDesmPag = :DesmPag",
    "",
    "update ITEM_COB_BANC set ItCobBancNossoNum = :NossoNumero",
    "where EmpCodParc = :Empresa",
    "and DocFinChv = :Chave",
    "and ParcDocFinSeq = :Sequencia",
    "and ParcDocFinDesmPag = :DesmPag",
};
// The five names appear twice because the list has one entry per placeholder, in the order of the
// text, and each update uses all five. Both entries of a name must receive the same value, or the
// two tables would record different numbers or touch different instalments.
constexpr DeclaredParameter kParametros_adqrUpdNossoNumero[] = {
    {"NossoNumero", Texto, 20, 0, 0, true, false},
    {"Empresa", Texto, 20, 0, 0, false, false},
    {"Chave", Inteiro32, 0, 0, 0, false, false},
    {"Sequencia", Inteiro16, 0, 0, 0, false, false},
    {"DesmPag", Inteiro16, 0, 0, 0, false, false},
    {"NossoNumero", Texto, 20, 0, 0, true, false},
    {"Empresa", Texto, 20, 0, 0, false, false},
    {"Chave", Inteiro32, 0, 0, 0, false, false},
    {"Sequencia", Inteiro16, 0, 0, 0, false, false},
    {"DesmPag", Inteiro16, 0, 0, 0, false, false},
};

// Procedure parameters keep their "@", unlike the query parameters, whose names are bare. The
// entry for the return value comes first and is the only parameter in the tables whose last flag
// is true; it is filled by the server, not by the caller. The others describe the remittance to
// insert: @EmpresaDoc and @ChaveDoc point to the document, apart from @Empresa.
constexpr DeclaredParameter kParametros_adspInserirCobBanc[] = {
    {"@RETURN_VALUE", Inteiro32, 0, 0, 0, false, true},
    {"@Empresa", Texto, 20, 0, 0, true, false},
    {"@EmpresaDoc", Texto, 20, 0, 0, true, false},
    {"@ChaveDoc", Inteiro32, 0, 0, 0, true, false},
    {"@Banco", Texto, 3, 0, 0, true, false},
    {"@Agencia", Texto, 7, 0, 0, true, false},
    {"@CodigoContaFin", Texto, 7, 0, 0, true, false},
    {"@Convenio", Texto, 10, 0, 0, true, false},
    {"@CodigoTipoRem", Texto, 4, 0, 0, true, false},
};

// The arguments of exec are positional: the server matches them to the procedure's parameters by
// order, and the names after the colons matter only for binding. Swapping two of them here would
// still run when their types convert, but with the values exchanged.
constexpr const char *kLinhas_adqrBarrasLinha[] = {
    "exec USER_GERA_BOLETO "
    ":BcoCedente,:AgCedente,:ContaCedente,:Carteira,:NossoNum,:DataVenc,:ValorDoc,:Convenio",
};
// The entries read left to right, two to a line, in the order of the placeholders. Some widths are
// smaller than those of the account columns elsewhere in the design: ContaCedente takes 10
// characters while ContaFinCCorNum has 15. A value has to fit the parameter and not merely its
// source column.
constexpr DeclaredParameter kParametros_adqrBarrasLinha[] = {
    {"BcoCedente", Texto, 3, 0, 0, true, false},    {"AgCedente", Texto, 6, 0, 0, true, false},
    {"ContaCedente", Texto, 10, 0, 0, true, false}, {"Carteira", Texto, 3, 0, 0, true, false},
    {"NossoNum", Texto, 20, 0, 0, true, false},     {"DataVenc", DataHora, 0, 0, 0, true, false},
    {"ValorDoc", Decimal, 0, 14, 2, true, false},   {"Convenio", Texto, 10, 0, 0, true, false},
};
// The widths follow the layout of the Brazilian bank slip: the bar code has 44 digits, and the
// typed line has 47 digits plus 3 dots and 4 blanks, which makes 54. The check digits are text of
// 2, so they need not be numeric.
constexpr DeclaredField kCampos_adqrBarrasLinha[] = {
    {"CodigoBarras", Texto, 44, 0, 0, true, nullptr},
    {"LinhaDigitavel", Texto, 54, 0, 0, true, nullptr},
    {"DigitoNossoNum", Texto, 2, 0, 0, true, nullptr},
    {"DigitoBanco", Texto, 2, 0, 0, true, nullptr},
    {"DigitoAgencia", Texto, 2, 0, 0, true, nullptr},
};

// Returns the addresses of the entity marked as billing address, and no row when none is marked,
// so the caller must handle an empty result. The tables are joined by the condition on CidCod in
// the where clause; without that line each address would be paired with every city.
constexpr const char *kLinhas_adqrEntEndCobranca[] = {
    "select "
    "EnderEntNome,EnderEnt,TipoLogradAbrev,EnderEntNo,EnderEntComp,EnderEntBair,EnderEntCep,"
    "EnderEntTipoFJ,",
    "EnderEntCpfCgc,CidNomeComp,UFSigla",
    "from ENDER_ENT E with(nolock), CIDADE C with(nolock)",
    "where E.EntCod = :EntCod",
    "and E.EnderEntCobranca = 'Sim'",
    "and C.CidCod = E.CidCod",
};
constexpr DeclaredParameter kParametros_adqrEntEndCobranca[] = {
    {"EntCod", Texto, 7, 0, 0, false, false},
};
constexpr DeclaredField kCampos_adqrEntEndCobranca[] = {
    {"EnderEntNome", Texto, 40, 0, 0, false, nullptr},
    {"EnderEnt", Texto, 40, 0, 0, false, nullptr},
    {"TipoLogradAbrev", Texto, 10, 0, 0, false, nullptr},
    {"EnderEntNo", Texto, 6, 0, 0, false, nullptr},
    {"EnderEntComp", Texto, 40, 0, 0, false, nullptr},
    {"EnderEntBair", Texto, 30, 0, 0, false, nullptr},
    {"EnderEntCep", Texto, 9, 0, 0, false, nullptr},
    {"EnderEntTipoFJ", Texto, 10, 0, 0, false, nullptr},
    {"EnderEntCpfCgc", Texto, 14, 0, 0, false, nullptr},
    {"CidNomeComp", Texto, 60, 0, 0, false, nullptr},
    {"UFSigla", Texto, 2, 0, 0, false, nullptr},
};

// Looks up the same EntCod as adqrEntEndCobranca, but takes the address kept on the entity itself.
// Only CidNomeComp and UFSigla have the same names in both results, so code that fills one address
// block from either query needs two sets of field names. An entity whose city is not found in
// CIDADE gives no row at all.
constexpr const char *kLinhas_adqrEntEndPrincipal[] = {
    "select "
    "EntNome,EntLograd,EntEnder,EntEnderNo,EntEnderComp,EntBair,EntCep,EntTipoFJ,EntCpfCgc,"
    "EntRgIe,",
    "EntLocCobrancaOMesmo,CidNomeComp,UFSigla",
    "from ENTIDADE E with(nolock),CIDADE C with(nolock)",
    "where E.EntCod = :EntCod",
    "and C.CidCod = E.CidCod",
};
constexpr DeclaredParameter kParametros_adqrEntEndPrincipal[] = {
    {"EntCod", Texto, 7, 0, 0, false, false},
};
// Widths are not the same as in the billing address: EntNome holds 100 characters where
// EnderEntNome holds 40. Text laid out for one of them may not fit when it comes from the other.
constexpr DeclaredField kCampos_adqrEntEndPrincipal[] = {
    {"EntNome", Texto, 100, 0, 0, false, nullptr},
    {"EntLograd", Texto, 10, 0, 0, false, nullptr},
    {"EntEnder", Texto, 40, 0, 0, false, nullptr},
    {"EntEnderNo", Texto, 6, 0, 0, false, nullptr},
    {"EntEnderComp", Texto, 40, 0, 0, false, nullptr},
    {"EntBair", Texto, 30, 0, 0, false, nullptr},
    {"EntCep", Texto, 9, 0, 0, false, nullptr},
    {"EntTipoFJ", Texto, 10, 0, 0, false, nullptr},
    {"EntCpfCgc", Texto, 14, 0, 0, false, nullptr},
    {"EntRgIe", Texto, 15, 0, 0, false, nullptr},
    {"EntLocCobrancaOMesmo", Texto, 5, 0, 0, false, nullptr},
    {"CidNomeComp", Texto, 60, 0, 0, false, nullptr},
    {"UFSigla", Texto, 2, 0, 0, false, nullptr},
};

// Fone is the area code and the number joined with nothing between them: "11" and "55551234" give
// "1155551234". Under SQL Server's usual settings "+" with a NULL gives NULL, so a company without
// an area code on record has no Fone even if the number is there.
constexpr const char *kLinhas_adqrEmpresa[] = {
    "select "
    "EmpNome,EmpNomeFant,TipoLogradAbrev,EmpEnder,EmpEnderNo,EmpBair,EmpCep,EmpTipoFJ,EmpCpfCgc,"
    "EmpRgIe,CidNomeComp,UfSigla,",
    "EmpFone2DDD+EmpFone2 as Fone",
    "from EMPRESA_FILIAL E with(nolock)",
    "inner join CIDADE C with(nolock) on C.CidCod = E.CidCod",
    "where EmpCod = :Empresa",
};
constexpr DeclaredParameter kParametros_adqrEmpresa[] = {
    {"Empresa", Texto, 20, 0, 0, false, false},
};
constexpr DeclaredField kCampos_adqrEmpresa[] = {
    {"EmpNome", Texto, 40, 0, 0, false, nullptr},
    {"EmpNomeFant", Texto, 40, 0, 0, false, nullptr},
    {"TipoLogradAbrev", Texto, 10, 0, 0, false, nullptr},
    {"EmpEnder", Texto, 40, 0, 0, false, nullptr},
    {"EmpEnderNo", Texto, 6, 0, 0, false, nullptr},
    {"EmpBair", Texto, 30, 0, 0, false, nullptr},
    {"EmpCep", Texto, 9, 0, 0, false, nullptr},
    {"EmpTipoFJ", Texto, 10, 0, 0, false, nullptr},
    {"EmpCpfCgc", Texto, 14, 0, 0, false, nullptr},
    {"EmpRgIe", Texto, 15, 0, 0, false, nullptr},
    {"CidNomeComp", Texto, 60, 0, 0, false, nullptr},
    {"UfSigla", Texto, 2, 0, 0, false, nullptr},
    {"Fone", Texto, 26, 0, 0, true, nullptr},
};

// RetBancoNum is an integer, so the descending order is numeric and the highest return number
// comes first. The select includes RetBancoTexto, a memo, for each row, so opening the list for a
// bank with many returns also fetches all their texts.
constexpr const char *kLinhas_adqrListaRetBanco[] = {
    "select RetBancoNum,BcoNum,RetBancoDataHora,RetBancoTipoLanc,RetBancoArq,RetBancoTexto",
    "from RET_BANCO with(nolock)",
    "where BcoNum = :BcoNum",
    "order by RetBancoNum desc",
};
constexpr DeclaredParameter kParametros_adqrListaRetBanco[] = {
    {"BcoNum", Texto, 3, 0, 0, false, false},
};
constexpr DeclaredField kCampos_adqrListaRetBanco[] = {
    {"RetBancoNum", Inteiro32, 0, 0, 0, false, nullptr},
    {"BcoNum", Texto, 3, 0, 0, false, nullptr},
    {"RetBancoDataHora", DataHora, 0, 0, 0, false, nullptr},
    {"RetBancoTipoLanc", Texto, 3, 0, 0, false, nullptr},
    {"RetBancoArq", Texto, 150, 0, 0, false, nullptr},
    {"RetBancoTexto", Memo, 0, 0, 0, false, nullptr},
};

// Fetches one return by number and bank together; the number alone is not taken as enough. With
// "select *" the table decides the columns, so a column added in the database appears in the
// result without any change here, and the fields below are to be found by name. It reads without
// nolock and is declared with batch optimistic locking, unlike the read-only list above.
constexpr const char *kLinhas_adqrRetBanco[] = {
    "select * from RET_BANCO",
    "where RetBancoNum = :RetBancoNum",
    "and BcoNum = :BcoNum",
};
constexpr DeclaredParameter kParametros_adqrRetBanco[] = {
    {"RetBancoNum", Inteiro32, 0, 0, 0, false, false},
    {"BcoNum", Texto, 3, 0, 0, false, false},
};
constexpr DeclaredField kCampos_adqrRetBanco[] = {
    {"RetBancoNum", Inteiro32, 0, 0, 0, false, nullptr},
    {"BcoNum", Texto, 3, 0, 0, false, nullptr},
    {"RetBancoDataHora", DataHora, 0, 0, 0, false, nullptr},
    {"RetBancoTipoLanc", Texto, 3, 0, 0, false, nullptr},
    {"RetBancoArq", Texto, 150, 0, 0, false, nullptr},
    {"RetBancoTexto", Memo, 0, 0, 0, false, nullptr},
};

// Adds the line's sequence to the key of adqrRetBanco to reach a single settled item of a return.
// The parameter is called RetBancoSeq although the column is RetBancoBaixaSeq; binding goes by the
// parameter's name, so using the column's name would leave the placeholder unbound.
constexpr const char *kLinhas_adqrRetBancoBaixa[] = {
    "select * from RET_BANCO_BAIXA",
    "where RetBancoNum = :RetBancoNum",
    "and BcoNum = :BcoNum",
    "and RetBancoBaixaSeq = :RetBancoSeq",
};
constexpr DeclaredParameter kParametros_adqrRetBancoBaixa[] = {
    {"RetBancoNum", Inteiro32, 0, 0, 0, false, false},
    {"BcoNum", Texto, 3, 0, 0, false, false},
    {"RetBancoSeq", Inteiro32, 0, 0, 0, false, false},
};
// EmpCod, DocFinChv, ParcDocFinSeq and ParcDocFinDesmPag form the instalment key, with the same
// kinds as the parameters of adqrRetBaixaDocFin, so a row found here leads directly to the
// instalment it settled.
constexpr DeclaredField kCampos_adqrRetBancoBaixa[] = {
    {"RetBancoNum", Inteiro32, 0, 0, 0, false, nullptr},
    {"BcoNum", Texto, 3, 0, 0, false, nullptr},
    {"RetBancoBaixaSeq", Inteiro32, 0, 0, 0, false, nullptr},
    {"EmpCod", Texto, 20, 0, 0, false, nullptr},
    {"DocFinChv", Inteiro32, 0, 0, 0, false, nullptr},
    {"ParcDocFinSeq", Inteiro16, 0, 0, 0, false, nullptr},
    {"ParcDocFinDesmPag", Inteiro16, 0, 0, 0, false, nullptr},
};

// Shows the instalments settled by one bank return. All joins are inner, so a RET_BANCO_BAIXA row
// whose document, instalment or entity is not found does not appear. Amounts and dates are those
// stored in PARC_DOC_FIN now, not a copy made when the return was processed. There is no order by,
// so the row order is up to the server.
constexpr const char *kLinhas_adqrListaRetBancoBaixa[] = {
    "select "
    "P.EmpCod,ParcDocFinDupNum,P.DocFinChv,ParcDocFinDataEmissao,ParcDocFinValor,"
    "ParcDocFinDataVenc,ParcDocFinDataPag,ParcDocFinDataHoraBaixa,ParcDocFinValPag,EntNome",
    "from RET_BANCO_BAIXA R with(nolock)",
    "inner join DOC_FIN D with(nolock) on D.EmpCod = R.EmpCod and D.DocFinChv = R.DocFinChv",
    "inner join PARC_DOC_FIN P with(nolock) on P.EmpCod = R.EmpCod and P.DocFinChv = R.DocFinChv "
    "and P.ParcDocFinSeq = R.ParcDocFinSeq and P.ParcDocFinDesmPag = R.ParcDocFinDesmPag",
    "inner join ENTIDADE E with(nolock) on E.EntCod = D.EntCod",
    "where RetBancoNum = :Numero",
    "and R.BcoNum = :Banco",
};
constexpr DeclaredParameter kParametros_adqrListaRetBancoBaixa[] = {
    {"Numero", Inteiro32, 0, 0, 0, false, false},
    {"Banco", Texto, 3, 0, 0, false, false},
};
// The settlement time is shown down to milliseconds. In its mask "mm" means the month after "dd"
// and the minutes after "hh", so any translation to another format syntax has to go by position.
constexpr DeclaredField kCampos_adqrListaRetBancoBaixa[] = {
    {"EmpCod", Texto, 20, 0, 0, false, nullptr},
    {"ParcDocFinDupNum", Texto, 20, 0, 0, false, nullptr},
    {"DocFinChv", Inteiro32, 0, 0, 0, false, nullptr},
    {"ParcDocFinDataEmissao", DataHora, 0, 0, 0, false, "dd/mm/yyyy"},
    {"ParcDocFinValor", Decimal, 0, 14, 2, false, "#,##0.00"},
    {"ParcDocFinDataVenc", DataHora, 0, 0, 0, false, "dd/mm/yyyy"},
    {"ParcDocFinDataPag", DataHora, 0, 0, 0, false, "dd/mm/yyyy"},
    {"ParcDocFinDataHoraBaixa", DataHora, 0, 0, 0, false, "dd/mm/yyyy hh:mm:ss:zzz"},
    {"ParcDocFinValPag", Decimal, 0, 14, 2, false, "#,##0.00"},
    {"EntNome", Texto, 100, 0, 0, false, nullptr},
};

// Reads the payment columns of a single instalment by its full four-part key. No nolock here, and
// batch optimistic locking in the component table: the row is not read past other writers' locks,
// as happens in the lists.
constexpr const char *kLinhas_adqrRetBaixaDocFin[] = {
    "select "
    "ParcDocFinDataPag,ParcDocFinValPag,ParcDocFinDataHoraBaixa,ParcDocFinValJuros,UsuCodRespBaixa "
    "from PARC_DOC_FIN",
    "where EmpCod = :EmpCod",
    "and DocFinChv = :DocFinChv",
    "and ParcDocFinSeq = :ParcDocFinSeq",
    "and ParcDocFinDesmPag = :ParcDocFinDesmPag",
};
constexpr DeclaredParameter kParametros_adqrRetBaixaDocFin[] = {
    {"EmpCod", Texto, 20, 0, 0, false, false},
    {"DocFinChv", Inteiro32, 0, 0, 0, false, false},
    {"ParcDocFinSeq", Inteiro16, 0, 0, 0, false, false},
    {"ParcDocFinDesmPag", Inteiro16, 0, 0, 0, false, false},
};
constexpr DeclaredField kCampos_adqrRetBaixaDocFin[] = {
    {"ParcDocFinDataPag", DataHora, 0, 0, 0, false, nullptr},
    {"ParcDocFinValPag", Decimal, 0, 14, 2, false, nullptr},
    {"ParcDocFinDataHoraBaixa", DataHora, 0, 0, 0, false, nullptr},
    {"ParcDocFinValJuros", Decimal, 0, 14, 2, false, nullptr},
    {"UsuCodRespBaixa", Texto, 31, 0, 0, false, nullptr},
};

// The type of entry is a column of the document, not of the instalment, so DOC_FIN is joined in to
// filter on it, and each matching instalment of a document gives its own row. EmpCod and DocFinChv
// exist in both tables and therefore need the "P." prefix.
constexpr const char *kLinhas_adqrRetParcDocFin[] = {
    "select "
    "P.EmpCod,P.DocFinChv,ParcDocFinSeq,ParcDocFinDesmPag,ParcDocFinDupNum,ParcDocFinDataPag,"
    "ParcDocFinNossoNumBco",
    "from DOC_FIN D with(nolock)",
    "inner join PARC_DOC_FIN P with(nolock) on P.EmpCod = D.EmpCod and P.DocFinChv = D.DocFinChv",
    "where DocFinTipoLanc = :Tipo",
    "and ParcDocFinDupNum = ''",
    "and ParcDocFinNossoNumBco = ''",
};
constexpr DeclaredParameter kParametros_adqrRetParcDocFin[] = {
    {"Tipo", Texto, 3, 0, 0, false, false},
};
constexpr DeclaredField kCampos_adqrRetParcDocFin[] = {
    {"EmpCod", Texto, 20, 0, 0, false, nullptr},
    {"DocFinChv", Inteiro32, 0, 0, 0, false, nullptr},
    {"ParcDocFinSeq", Inteiro16, 0, 0, 0, false, nullptr},
    {"ParcDocFinDesmPag", Inteiro16, 0, 0, 0, false, nullptr},
    {"ParcDocFinDupNum", Texto, 20, 0, 0, false, nullptr},
    {"ParcDocFinDataPag", DataHora, 0, 0, 0, false, nullptr},
    {"ParcDocFinNossoNumBco", Texto, 20, 0, 0, false, nullptr},
};

// The pattern '%' matches any text, blank included, but not NULL, so as it stands the query
// returns all rows of the bank that have a ConfigRetBancCpo. A narrower pattern in its place
// selects single fields.
constexpr const char *kLinhas_adqrConfigRetBanco[] = {
    "select * from CONFIG_RET_BANC with(nolock)",
    "where BcoNum = :Banco",
    "and ConfigRetBancCpo like '%'",
};
constexpr DeclaredParameter kParametros_adqrConfigRetBanco[] = {
    {"Banco", Texto, 3, 0, 0, false, false},
};
constexpr DeclaredField kCampos_adqrConfigRetBanco[] = {
    {"BcoNum", Texto, 3, 0, 0, false, nullptr},
    {"ConfigRetBancCpo", Texto, 32, 0, 0, false, nullptr},
    {"ConfigRetBancPosInic", Inteiro16, 0, 0, 0, false, nullptr},
    {"ConfigRetBancPosFim", Inteiro16, 0, 0, 0, false, nullptr},
    {"ConfigRetBancCasaDec", Inteiro16, 0, 0, 0, false, nullptr},
    {"ConfigRetBancProxLinha", Texto, 5, 0, 0, false, nullptr},
};

// Builds a display text, for example "Comando: 06 - LIQUIDACAO (BAIXA)" from code "06", name
// "LIQUIDACAO" and status "BAIXA". ComCobStat is also returned on its own, so code can test the
// status without taking the text apart. The 'RET' condition keeps out a command with the same bank
// and code but another direction.
constexpr const char *kLinhas_adqrComandoCob[] = {
    "select 'Comando: '+ComCobCod+' - '+ComCobNome+' ('+ComCobStat+')' as ComandoTexto,ComCobStat  "
    "from COM_COBRANCA",
    "where BcoNum = :Banco",
    "and ComCobCod = :Comando",
    "and ComCobRemRet = 'RET'",
};
constexpr DeclaredParameter kParametros_adqrComandoCob[] = {
    {"Banco", Texto, 3, 0, 0, false, false},
    {"Comando", Texto, 3, 0, 0, false, false},
};
// The 148 characters are 9 for 'Comando: ', 3 for the code, 3 for ' - ', 2 for ' (', 10 for the
// status and 1 for ')', which leaves 120 for the name.
constexpr DeclaredField kCampos_adqrComandoCob[] = {
    {"ComandoTexto", Texto, 148, 0, 0, true, nullptr},
    {"ComCobStat", Texto, 10, 0, 0, false, nullptr},
};

// A reason code is looked up under its bank and command, since the same code may have another text
// under a different command. A combination not in the table gives no row, not an empty text.
constexpr const char *kLinhas_adqrMotivoCob[] = {
    "select 'Motivo: '+MotComCobCod+' - '+MotComCobNome as MotivoTexto from MOT_COM_COBRANCA",
    "where BcoNum = :Banco",
    "and ComCobCod = :Comando",
    "and MotComCobCod = :Motivo",
    "and ComCobRemRet = 'RET'",
};
constexpr DeclaredParameter kParametros_adqrMotivoCob[] = {
    {"Banco", Texto, 3, 0, 0, false, false},
    {"Comando", Texto, 3, 0, 0, false, false},
    {"Motivo", Texto, 7, 0, 0, false, false},
};
constexpr DeclaredField kCampos_adqrMotivoCob[] = {
    {"MotivoTexto", Texto, 138, 0, 0, true, nullptr},
};

// These rows live in memory and no statement fills them, so the code that builds the slip must set
// each field. ValorDoc is a Float, whereas the queries deliver Decimal amounts with two decimals;
// round to cents before comparing the two. CodigoBarras and LinhaDigitavel have room for the 44
// and 54 characters that adqrBarrasLinha returns.
constexpr DeclaredField kCampos_clntdsBoleto[] = {
    {"Vencimento", Data, 0, 0, 0, false, "dd/mm/yyyy"},
    {"AgCodCedente", Texto, 30, 0, 0, false, nullptr},
    {"ValorDoc", Float, 0, 0, 0, false, "#,##0.00"},
    {"NossoNumero", Texto, 30, 0, 0, false, nullptr},
    {"NumeroDoc", Texto, 20, 0, 0, false, nullptr},
    {"SacadoNomeCPFCNPJ", Texto, 100, 0, 0, false, nullptr},
    {"SacadoRuaNumBairro", Texto, 100, 0, 0, false, nullptr},
    {"SacadoCEPCidadeUF", Texto, 100, 0, 0, false, nullptr},
    {"CedenteNomeCNPJ", Texto, 100, 0, 0, false, nullptr},
    {"CedenteRuaNumCidUFCEP", Texto, 150, 0, 0, false, nullptr},
    {"LocalPagamento", Texto, 100, 0, 0, false, nullptr},
    {"DataDoc", Data, 0, 0, 0, false, "dd/mm/yyyy"},
    {"DataProc", Data, 0, 0, 0, false, "dd/mm/yyyy"},
    {"Carteira", Texto, 10, 0, 0, false, nullptr},
    {"Instrucoes", Memo, 300, 0, 0, false, nullptr},
    {"CodigoBarras", Texto, 50, 0, 0, false, nullptr},
    {"LinhaDigitavel", Texto, 60, 0, 0, false, nullptr},
    {"CodigoBanco", Texto, 10, 0, 0, false, nullptr},
};

// TDM finds a component by the name in its entry, so names must be unique. TDM::adqr and
// TDM::adqrVendedor dereference the result of that lookup unchecked, so renaming or removing those
// two entries would make them dereference null. A Consulta has statement lines, the Procedimento a
// procedure name instead, and the Memoria entry only fields. The last value names the data source,
// null when there is none; those entries are read-only except adqrVendedor, whose rows can be
// edited. The arrays must be defined above this table.
constexpr DeclaredComponent kComponentes[] = {
    {"adqr",
     ComponentKind::Consulta,
     nullptr,
     kLinhas_adqr,
     {},
     {},
     CursorMode::Padrao,
     LockMode::Padrao,
     nullptr},
    {"adqr1",
     ComponentKind::Consulta,
     nullptr,
     kLinhas_adqr1,
     {},
     {},
     CursorMode::Padrao,
     LockMode::Padrao,
     nullptr},
    {"adqr2",
     ComponentKind::Consulta,
     nullptr,
     kLinhas_adqr2,
     {},
     {},
     CursorMode::Padrao,
     LockMode::Padrao,
     nullptr},
    {"adqrVendedor",
     ComponentKind::Consulta,
     nullptr,
     kLinhas_adqrVendedor,
     {},
     kCampos_adqrVendedor,
     CursorMode::Estatico,
     LockMode::Padrao,
     "dtsrcVendedor"},
    {"adqrListaBcoConta", ComponentKind::Consulta, nullptr, kLinhas_adqrListaBcoConta,
     kParametros_adqrListaBcoConta, kCampos_adqrListaBcoConta, CursorMode::Estatico,
     LockMode::SomenteLeitura, "dtsrcListaBcoConta"},
    {"adqrBancoEmp", ComponentKind::Consulta, nullptr, kLinhas_adqrBancoEmp,
     kParametros_adqrBancoEmp, kCampos_adqrBancoEmp, CursorMode::Estatico, LockMode::SomenteLeitura,
     "dtsrcBancoEmp"},
    {"adqrListaCobBanc", ComponentKind::Consulta, nullptr, kLinhas_adqrListaCobBanc,
     kParametros_adqrListaCobBanc, kCampos_adqrListaCobBanc, CursorMode::Estatico,
     LockMode::SomenteLeitura, "dtsrcListaCobBanc"},
    {"adqrItemCobBanc", ComponentKind::Consulta, nullptr, kLinhas_adqrItemCobBanc,
     kParametros_adqrItemCobBanc, kCampos_adqrItemCobBanc, CursorMode::Estatico,
     LockMode::SomenteLeitura, "dtsrcItemCobBanc"},
    {"adqrSomaItemCobBanc", ComponentKind::Consulta, nullptr, kLinhas_adqrSomaItemCobBanc,
     kParametros_adqrSomaItemCobBanc, kCampos_adqrSomaItemCobBanc, CursorMode::Estatico,
     LockMode::SomenteLeitura, "dtsrcSomaItemCobBanc"},
    {"adqrCobranca", ComponentKind::Consulta, nullptr, kLinhas_adqrCobranca,
     kParametros_adqrCobranca, kCampos_adqrCobranca, CursorMode::Estatico, LockMode::Padrao,
     nullptr},
    {"adqrUpdNossoNumero",
     ComponentKind::Consulta,
     nullptr,
     kLinhas_adqrUpdNossoNumero,
     kParametros_adqrUpdNossoNumero,
     {},
     CursorMode::Padrao,
     LockMode::Padrao,
     nullptr},
    {"adspInserirCobBanc",
     ComponentKind::Procedimento,
     "INSERIR_COB_BANC;1",
     {},
     kParametros_adspInserirCobBanc,
     {},
     CursorMode::Padrao,
     LockMode::Padrao,
     nullptr},
    {"adqrBarrasLinha", ComponentKind::Consulta, nullptr, kLinhas_adqrBarrasLinha,
     kParametros_adqrBarrasLinha, kCampos_adqrBarrasLinha, CursorMode::Estatico, LockMode::Padrao,
     nullptr},
    {"adqrEntEndCobranca", ComponentKind::Consulta, nullptr, kLinhas_adqrEntEndCobranca,
     kParametros_adqrEntEndCobranca, kCampos_adqrEntEndCobranca, CursorMode::Estatico,
     LockMode::Padrao, nullptr},
    {"adqrEntEndPrincipal", ComponentKind::Consulta, nullptr, kLinhas_adqrEntEndPrincipal,
     kParametros_adqrEntEndPrincipal, kCampos_adqrEntEndPrincipal, CursorMode::Estatico,
     LockMode::Padrao, nullptr},
    {"adqrEmpresa", ComponentKind::Consulta, nullptr, kLinhas_adqrEmpresa, kParametros_adqrEmpresa,
     kCampos_adqrEmpresa, CursorMode::Estatico, LockMode::Padrao, nullptr},
    {"adqrListaRetBanco", ComponentKind::Consulta, nullptr, kLinhas_adqrListaRetBanco,
     kParametros_adqrListaRetBanco, kCampos_adqrListaRetBanco, CursorMode::Estatico,
     LockMode::SomenteLeitura, "dtsrcListaRetBanco"},
    {"adqrRetBanco", ComponentKind::Consulta, nullptr, kLinhas_adqrRetBanco,
     kParametros_adqrRetBanco, kCampos_adqrRetBanco, CursorMode::Estatico, LockMode::OtimistaEmLote,
     nullptr},
    {"adqrRetBancoBaixa", ComponentKind::Consulta, nullptr, kLinhas_adqrRetBancoBaixa,
     kParametros_adqrRetBancoBaixa, kCampos_adqrRetBancoBaixa, CursorMode::Estatico,
     LockMode::OtimistaEmLote, nullptr},
    {"adqrListaRetBancoBaixa", ComponentKind::Consulta, nullptr, kLinhas_adqrListaRetBancoBaixa,
     kParametros_adqrListaRetBancoBaixa, kCampos_adqrListaRetBancoBaixa, CursorMode::Estatico,
     LockMode::SomenteLeitura, "dtsrcListaRetBancoBaixa"},
    {"adqrRetBaixaDocFin", ComponentKind::Consulta, nullptr, kLinhas_adqrRetBaixaDocFin,
     kParametros_adqrRetBaixaDocFin, kCampos_adqrRetBaixaDocFin, CursorMode::Estatico,
     LockMode::OtimistaEmLote, nullptr},
    {"adqrRetParcDocFin", ComponentKind::Consulta, nullptr, kLinhas_adqrRetParcDocFin,
     kParametros_adqrRetParcDocFin, kCampos_adqrRetParcDocFin, CursorMode::Estatico,
     LockMode::Padrao, nullptr},
    {"adqrConfigRetBanco", ComponentKind::Consulta, nullptr, kLinhas_adqrConfigRetBanco,
     kParametros_adqrConfigRetBanco, kCampos_adqrConfigRetBanco, CursorMode::Estatico,
     LockMode::OtimistaEmLote, nullptr},
    {"adqrComandoCob", ComponentKind::Consulta, nullptr, kLinhas_adqrComandoCob,
     kParametros_adqrComandoCob, kCampos_adqrComandoCob, CursorMode::Estatico, LockMode::Padrao,
     nullptr},
    {"adqrMotivoCob", ComponentKind::Consulta, nullptr, kLinhas_adqrMotivoCob,
     kParametros_adqrMotivoCob, kCampos_adqrMotivoCob, CursorMode::Estatico, LockMode::Padrao,
     nullptr},
    {"clntdsBoleto",
     ComponentKind::Memoria,
     nullptr,
     {},
     {},
     kCampos_clntdsBoleto,
     CursorMode::Padrao,
     LockMode::Padrao,
     nullptr},
};

}  // namespace

// Hands out a view of the static table, not a copy. Query keeps a reference to its
// DeclaredComponent, so the entries must outlive every data module, which static storage
// guarantees. The data is constant, so several modules can share it without a lock.
std::span<const DeclaredComponent> ComponentesDeclarados() { return kComponentes; }

}  // namespace quorvel
