#include "DanfseSignificado.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "LmdUtil.h"

namespace lumidoc::danfse {

namespace {

struct Opcao {
  std::string_view tabela, codigo, descricao;
};

// The texts of the layout's annotations.
constexpr Opcao kOpcoes[] = {
    {"tpAmb", "1", "Produção"},
    {"tpAmb", "2", "Homologação"},
    {"ambGer", "1", "Prefeitura"},
    {"ambGer", "2", "Sistema Nacional da NFS-e"},
    {"tpEmit", "1", "Prestador"},
    {"tpEmit", "2", "Tomador"},
    {"tpEmit", "3", "Intermediário"},
    {"cStat", "100", "NFS-e Gerada"},
    {"cStat", "101", "NFS-e de Substituição Gerada"},
    {"cStat", "102", "NFS-e de Decisão Judicial"},
    {"cStat", "103", "NFS-e Avulsa"},
    {"cStat", "107", "NFS-e de MEI"},
    {"finNFSe", "0", "NFS-e regular"},
    {"indFinal", "0", "Não"},
    {"indFinal", "1", "Sim"},
    {"opSimpNac", "1", "Não Optante"},
    {"opSimpNac", "2", "Optante - Microempreendedor Individual (MEI)"},
    {"opSimpNac", "3", "Optante - Microempresa ou Empresa de Pequeno Porte (ME/EPP)"},
    {"regApTribSN", "1", "Regime de apuração dos tributos federais e municipal pelo SN"},
    {"regApTribSN", "2",
     "Regime de apuração dos tributos federais pelo SN e o ISSQN pela NFS-e conforme respectiva "
     "legislação municipal do tributo"},
    {"regApTribSN", "3",
     "Regime de apuração dos tributos federais e municipal pela NFS-e conforme respectivas "
     "legislações federal e municipal de cada tributo"},
    {"regEspTrib", "0", "Nenhum"},
    {"regEspTrib", "1", "Ato Cooperado (Cooperativa)"},
    {"regEspTrib", "2", "Estimativa"},
    {"regEspTrib", "3", "Microempresa Municipal"},
    {"regEspTrib", "4", "Notário ou Registrador"},
    {"regEspTrib", "5", "Profissional Autônomo"},
    {"regEspTrib", "6", "Sociedade de Profissionais"},
    {"tribISSQN", "1", "Operação Tributável"},
    {"tribISSQN", "2", "Imunidade"},
    {"tribISSQN", "3", "Exportação de Serviço"},
    {"tribISSQN", "4", "Não Incidência"},
    {"tpRetISSQN", "1", "Não Retido"},
    {"tpRetISSQN", "2", "Retido pelo Tomador"},
    {"tpRetISSQN", "3", "Retido pelo Intermediário"},
    {"tpImunidade", "0", "Imunidade (tipo não informado na nota de origem)"},
    {"tpImunidade", "1", "Patrimônio, renda ou serviços, uns dos outros (CF88, Art 150, VI, a)"},
    {"tpImunidade", "2", "Templos de qualquer culto (CF88, Art 150, VI, b)"},
    {"tpImunidade", "3",
     "Patrimônio, renda ou serviços dos partidos políticos, das entidades sindicais dos "
     "trabalhadores, das instituições de educação e de assistência social, sem fins lucrativos "
     "(CF88, Art 150, VI, c)"},
    {"tpImunidade", "4",
     "Livros, jornais, periódicos e o papel destinado a sua impressão (CF88, Art 150, VI, d)"},
    {"tpImunidade", "5",
     "Fonogramas e videofonogramas musicais produzidos no Brasil (CF88, Art 150, VI, e)"},
    {"tpSusp", "1", "Exigibilidade Suspensa por Decisão Judicial"},
    {"tpSusp", "2", "Exigibilidade Suspensa por Processo Administrativo"},
    {"tpRetPisCofins", "1", "Retido"},
    {"tpRetPisCofins", "2", "Não Retido"},
};

// The IBGE codes of the states.
constexpr std::pair<std::string_view, std::string_view> kUFs[] = {
    {"11", "RO"}, {"12", "AC"}, {"13", "AM"}, {"14", "RR"}, {"15", "PA"}, {"16", "AP"},
    {"17", "TO"}, {"21", "MA"}, {"22", "PI"}, {"23", "CE"}, {"24", "RN"}, {"25", "PB"},
    {"26", "PE"}, {"27", "AL"}, {"28", "SE"}, {"29", "BA"}, {"31", "MG"}, {"32", "ES"},
    {"33", "RJ"}, {"35", "SP"}, {"41", "PR"}, {"42", "SC"}, {"43", "RS"}, {"50", "MS"},
    {"51", "MT"}, {"52", "GO"}, {"53", "DF"}};

bool SoDigitos(std::string_view s) {
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return !s.empty();
}

// Copies `texto` into `mascara`, one character per "#".
std::string Mascarar(std::string_view texto, std::string_view mascara) {
  std::string saida;
  size_t i = 0;
  for (char m : mascara) {
    if (m == '#') {
      if (i < texto.size()) saida += texto[i++];
    } else {
      saida += m;
    }
  }
  return saida;
}

}  // namespace

std::string Descricao(std::string_view tabela, std::string_view codigo) {
  if (codigo.empty()) return {};
  for (const Opcao &opcao : kOpcoes)
    if (opcao.tabela == tabela && opcao.codigo == codigo) return std::string(opcao.descricao);
  return std::string(codigo);
}

std::string OuTraco(std::string texto) { return Trim(texto).empty() ? "-" : std::move(texto); }

std::string Moeda(const std::optional<Currency> &valor) {
  if (!valor) return {};
  return "R$ " + FormatFloatBr(valor->ToDouble(), "#,##0.00");
}

std::string Percentual(const std::optional<double> &taxa) {
  if (!taxa) return {};
  return FormatFloatBr(*taxa, "#,##0.00") + " %";
}

std::string Documento(std::string_view numero) {
  if (numero.size() == 14) return Mascarar(numero, "##.###.###/####-##");
  if (numero.size() == 11 && SoDigitos(numero)) return Mascarar(numero, "###.###.###-##");
  return std::string(numero);
}

std::string DocumentoDaTag(std::string_view CNPJ, std::string_view CPF, std::string_view NIF) {
  if (!CNPJ.empty()) return CNPJ.size() == 14 ? Documento(CNPJ) : std::string(CNPJ);
  if (!CPF.empty()) return CPF.size() == 11 && SoDigitos(CPF) ? Documento(CPF) : std::string(CPF);
  return std::string(NIF);
}

std::string Cep(std::string_view cep) {
  return cep.size() == 8 && SoDigitos(cep) ? Mascarar(cep, "##.###-###") : std::string(cep);
}

std::string CodigoTributacao(std::string_view codigo) {
  return codigo.size() == 6 && SoDigitos(codigo) ? Mascarar(codigo, "##.##.##")
                                                 : std::string(codigo);
}

std::string CodigoNBS(std::string_view codigo) {
  return codigo.size() == 9 && SoDigitos(codigo) ? Mascarar(codigo, "#.####.##.##")
                                                 : std::string(codigo);
}

std::string Data(std::string_view texto) {
  if (texto.size() < 10) return std::string(texto);
  return std::string(texto.substr(8, 2)) + "/" + std::string(texto.substr(5, 2)) + "/" +
         std::string(texto.substr(0, 4));
}

std::string DataHora(std::string_view texto) {
  if (texto.size() < 19) return Data(texto);
  return Data(texto) + " " + std::string(texto.substr(11, 8));
}

std::string UfDoMunicipio(std::string_view cMun) {
  if (cMun.size() != 7) return {};
  for (const auto &[codigo, uf] : kUFs)
    if (cMun.substr(0, 2) == codigo) return std::string(uf);
  return {};
}

}  // namespace lumidoc::danfse
