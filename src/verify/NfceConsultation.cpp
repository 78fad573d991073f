#include "NfceConsultation.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace lumidoc::verify {

namespace {

struct Consulta {
  std::string_view codigo, sigla, producao, homologacao;
};

// From the national table of the states' NFC-e consultation addresses (host and path).
constexpr std::array<Consulta, 27> kConsultas{{
    {"12", "AC", "www.sefaznet.ac.gov.br/nfce/qrcode", "www.hml.sefaznet.ac.gov.br/nfce/qrcode"},
    {"27", "AL", "nfce.sefaz.al.gov.br/QRCode/consultarNFCe.jsp",
     "nfce.sefaz.al.gov.br/QRCode/consultarNFCe.jsp"},
    {"13", "AM", "sistemas.sefaz.am.gov.br/nfceweb/consultarNFCe.jsp",
     "sistemas.sefaz.am.gov.br/nfceweb-hom/consultarNFCe.jsp"},
    {"16", "AP", "www.sefaz.ap.gov.br/nfce/nfcep.php", "www.sefaz.ap.gov.br/nfcehml/nfce.php"},
    {"29", "BA", "nfe.sefaz.ba.gov.br/servicos/nfce/qrcode.aspx",
     "hnfe.sefaz.ba.gov.br/servicos/nfce/qrcode.aspx"},
    {"23", "CE", "nfce.sefaz.ce.gov.br/pages/ShowNFCe.html",
     "nfceh.sefaz.ce.gov.br/pages/ShowNFCe.html"},
    {"32", "ES", "app.sefaz.es.gov.br/ConsultaNFCe/qrcode.aspx",
     "homologacao.sefaz.es.gov.br/ConsultaNFCe/qrcode.aspx"},
    {"53", "DF", "www.fazenda.df.gov.br/nfce/qrcode", "dec.fazenda.df.gov.br/ConsultarNFCe.aspx"},
    {"52", "GO", "nfeweb.sefaz.go.gov.br/nfeweb/sites/nfce/danfeNFCe",
     "nfewebhomolog.sefaz.go.gov.br/nfeweb/sites/nfce/danfeNFCe"},
    {"21", "MA", "www.nfce.sefaz.ma.gov.br/portal/consultarNFCe.jsp",
     "www.hom.nfce.sefaz.ma.gov.br/portal/consultarNFCe.jsp"},
    {"31", "MG", "portalsped.fazenda.mg.gov.br/portalnfce/sistema/qrcode.xhtml",
     "portalsped.fazenda.mg.gov.br/portalnfce/sistema/qrcode.xhtml"},
    {"51", "MT", "www.sefaz.mt.gov.br/nfce/consultanfce",
     "homologacao.sefaz.mt.gov.br/nfce/consultanfce"},
    {"50", "MS", "www.dfe.ms.gov.br/nfce/qrcode", "www.dfe.ms.gov.br/nfce/qrcode"},
    {"15", "PA", "appnfc.sefa.pa.gov.br/portal/view/consultas/nfce/nfceForm.seam",
     "appnfc.sefa.pa.gov.br/portal-homologacao/view/consultas/nfce/nfceForm.seam"},
    {"25", "PB", "www.sefaz.pb.gov.br/nfce", "www.sefaz.pb.gov.br/nfcehom"},
    {"26", "PE", "nfce.sefaz.pe.gov.br/nfce/consulta", "nfcehomolog.sefaz.pe.gov.br/nfce/consulta"},
    {"22", "PI", "www.sefaz.pi.gov.br/nfce/qrcode", "www.sefaz.pi.gov.br/nfce/qrcode"},
    {"41", "PR", "www.fazenda.pr.gov.br/nfce/qrcode", "www.fazenda.pr.gov.br/nfce/qrcode"},
    {"33", "RJ", "consultadfe.fazenda.rj.gov.br/consultaNFCe/QRCode",
     "www4.fazenda.rj.gov.br/consultaNFCe/QRCode"},
    {"24", "RN", "nfce.set.rn.gov.br/consultarNFCe.aspx",
     "hom.nfce.set.rn.gov.br/consultarNFCe.aspx"},
    {"11", "RO", "www.nfce.sefin.ro.gov.br/consultanfce/consulta.jsp",
     "www.nfce.sefin.ro.gov.br/consultanfce/consulta.jsp"},
    {"14", "RR", "www.sefaz.rr.gov.br/servlet/qrcode", "200.174.88.103:8080/nfce/servlet/qrcode"},
    {"43", "RS", "www.sefaz.rs.gov.br/NFCE/NFCE-COM.aspx",
     "www.sefaz.rs.gov.br/NFCE/NFCE-COM.aspx"},
    {"42", "SC", "sat.sef.sc.gov.br/nfce/consulta", "hom.sat.sef.sc.gov.br/nfce/consulta"},
    {"28", "SE", "www.nfce.se.gov.br/nfce/qrcode", "www.hom.nfe.se.gov.br/nfce/qrcode"},
    {"35", "SP", "www.nfce.fazenda.sp.gov.br/qrcode",
     "www.homologacao.nfce.fazenda.sp.gov.br/qrcode"},
    {"17", "TO", "www.sefaz.to.gov.br/nfce/qrcode", "homologacao.sefaz.to.gov.br/nfce/qrcode"},
}};

const Consulta *DaUf(std::string_view codigoUf) {
  const auto it = std::find_if(kConsultas.begin(), kConsultas.end(),
                               [&](const Consulta &c) { return c.codigo == codigoUf; });
  return it == kConsultas.end() ? nullptr : &*it;
}

bool IguaisSemCaixa(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

std::string_view EnderecoDeConsultaNfce(std::string_view codigoUf, std::string_view tpAmb) {
  const Consulta *c = DaUf(codigoUf);
  if (!c) return {};
  if (tpAmb == "1") return c->producao;
  if (tpAmb == "2") return c->homologacao;
  return {};
}

std::string_view SiglaDaUf(std::string_view codigoUf) {
  const Consulta *c = DaUf(codigoUf);
  return c ? c->sigla : std::string_view();
}

bool LevaAoEndereco(std::string_view url, std::string_view esperado) {
  if (esperado.empty()) return false;
  if (const size_t esquema = url.find("://"); esquema != std::string_view::npos)
    url.remove_prefix(esquema + 3);
  url = url.substr(0, url.find_first_of("?#"));
  while (!url.empty() && url.back() == '/') url.remove_suffix(1);
  const size_t barraUrl = url.find('/'), barraEsperado = esperado.find('/');
  // The host in any case, the path as the state writes it.
  return IguaisSemCaixa(url.substr(0, barraUrl), esperado.substr(0, barraEsperado)) &&
         url.substr(barraUrl == std::string_view::npos ? url.size() : barraUrl) ==
             esperado.substr(barraEsperado == std::string_view::npos ? esperado.size()
                                                                     : barraEsperado);
}

}  // namespace lumidoc::verify
