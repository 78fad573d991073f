// quorvel-boleto: the boleto codes of libquorvel from the command line, one boleto from the
// arguments or many from standard input (CSV), as text, CSV or JSON. A host of the public
// interface like any other: it uses quorvel.hpp only.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <quorvel.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char *kPrograma = "quorvel-boleto";
constexpr int kSaidaErroBoleto = 1;
constexpr int kSaidaUso = 2;

const char kAjuda[] =
    R"(Uso:
  quorvel-boleto [--json] [--conexao=ALIAS] BANCO AGENCIA CONTA CARTEIRA NOSSO_NUMERO CONVENIO VENCIMENTO VALOR
  quorvel-boleto [--json] [--pdf PASTA [--carne]] --banco=B --agencia=A ... (campos por nome)
  quorvel-boleto [--json] [--pdf PASTA [--carne]] [--conexao=ALIAS] [--separador=C] [--lote] < boletos
  quorvel-boleto --help | --version

Calcula o código de barras (44 dígitos), a linha digitável e os dígitos verificadores
de boletos dos bancos 001, 003, 033, 104, 237, 341 e 422. O banco 104 lê o código do
beneficiário no banco de dados: informe o alias de "Brivent.ini" em --conexao=ALIAS.

Argumentos, na ordem de GerarBoleto:
  BANCO          código do banco, 3 dígitos (001, 003, 033, 104, 237, 341, 422)
  AGENCIA        4 dígitos, com ou sem o dígito ("1234-5", "12345" ou "1234")
  CONTA          conta do beneficiário como o banco a escreve ("0012345-6")
  CARTEIRA       código da carteira
  NOSSO_NUMERO   nosso número
  CONVENIO       código do convênio (vazio, "", quando o banco não usa)
  VENCIMENTO     dd/mm/aaaa ou aaaa-mm-dd; 0 para boleto sem vencimento
  VALOR          em reais, com vírgula ou ponto decimal e até 4 casas: 150,75 ou 150.75

Campos por nome (cada um como --campo=VALOR ou --campo VALOR; os bancos
001, 003, 004, 033, 041, 070, 077, 084, 085, 104, 133, 136, 237, 336, 341, 422, 748 e 756):
  --banco --agencia --conta --carteira --modalidade --codigo-beneficiario (ou --convenio)
  --posto --nosso-numero --parcela --vencimento --valor
  para o boleto impresso: --numero-documento --especie-documento --aceite --data-documento
  --data-processamento --local-pagamento --instrucoes --beneficiario --beneficiario-documento
  --beneficiario-endereco --pagador --pagador-documento --pagador-endereco
  --pagador-cep-cidade-uf --sacador-avalista --uso-banco --quantidade --desconto --deducoes
  --multa --acrescimos
  --pix TEXTO     o "Pix copia e cola" que o banco devolveu no registro (conferido: estrutura
                  EMV e CRC); impresso como QR Code ao lado do código de barras
O resultado por nome traz também o nosso número como impresso (NossoNumero).

Opções:
  --pdf PASTA     grava os boletos gerados em PASTA/boletos.pdf (um por página A4)
  --carne         com --pdf: três boletos por página, com canhoto
  --json          escreve o resultado em JSON (no lote: um objeto JSON por linha)
  --lote          lê os boletos da entrada padrão (também sem argumentos e com a entrada
                  redirecionada)
  --separador=C   separador das colunas do lote (padrão: vírgula; por exemplo ";")
  --conexao=ALIAS conecta ao banco de dados do alias ALIAS de Brivent.ini antes de gerar
                  (necessário para o banco 104)
  -h, --help      mostra esta ajuda
  -V, --version   mostra a versão

Lote: um boleto por linha, em CSV, com as 8 colunas na ordem dos argumentos:
  banco,agencia,conta,carteira,nosso_numero,convenio,vencimento,valor
Campos com o separador vão entre aspas ("150,75"); linhas vazias, linhas que começam
com # e uma primeira linha de cabeçalho que começa com "banco" são ignoradas.
Uma linha que começa com { é um objeto JSON com os campos por nome, com as chaves dos
nomes acima sem "--" (por exemplo {"banco":"756","agencia":"4321","nosso-numero":"89",
"vencimento":"15/07/2025","valor":"123,45"}); a saída dessa linha traz o nosso número.
Saída do lote: uma linha CSV por boleto, com as colunas
  linha,codigo_barras,linha_digitavel,dig_nosso_num,dig_banco,dig_agencia,dig_cod_barras,erro
(linha: o número da linha na entrada; erro: vazio, ou a mensagem do boleto recusado).

Saída: 0 quando todos os boletos foram gerados; 1 quando algum foi recusado (a mensagem vai
para a saída de erros, e no lote também para a coluna erro); 2 quando o uso está incorreto.
Exemplo:
  quorvel-boleto 237 1234-5 0012345-6 09 00000012345 "" 15/05/2020 150,75
)";

// Thrown by main for a wrong command line and caught there for status 2. It does not derive from
// std::exception, so the handler for unexpected errors would not catch it.
struct UsoIncorreto {
  std::string mensagem;
};

// ---- dates and amounts of the command line ----------------------------------------------------

int64_t DiasDesde1970(int64_t y, int64_t m, int64_t d) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // falls at the very end, where it shifts no other month. For 15/05/2020 the year stays 2020.
  y -= m <= 2;
  // An era is 400 years, or 146097 days; the y - 399 makes the division round down for negative
  // years. 2020 gives era 5 and year 20 of it.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // (153 * month + 2) / 5 gives the days before a month counted from March as 0: May is 2, so 308
  // / 5 = 61, and day 15 makes doy 75.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 719468 is the distance from 01/03/0000 to 01/01/1970. In the example doe is 7380, and 730485 +
  // 7380 - 719468 = 18397.
  return era * 146097 + doe - 719468;
}

bool Digitos(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// Checks nothing: the text must have passed Digitos and be short enough for an int. LerVencimento
// passes two or four digits.
int Numero(std::string_view s) {
  int v = 0;
  for (char c : s) v = v * 10 + (c - '0');
  return v;
}

// "dd/mm/aaaa", "aaaa-mm-dd" or "0": the day count since 1899-12-30 (0: no due date).
std::optional<double> LerVencimento(std::string_view s) {
  if (s == "0") return 0.0;
  std::string_view d, m, a;
  // The length is tested first, so the fixed positions are inside the text. Day and month need
  // their leading zero: 5/5/2020 is refused.
  if (s.size() == 10 && s[2] == '/' && s[5] == '/') {
    d = s.substr(0, 2), m = s.substr(3, 2), a = s.substr(6, 4);
  } else if (s.size() == 10 && s[4] == '-' && s[7] == '-') {
    a = s.substr(0, 4), m = s.substr(5, 2), d = s.substr(8, 2);
  } else {
    return std::nullopt;
  }
  if (!Digitos(d) || !Digitos(m) || !Digitos(a)) return std::nullopt;
  const int dia = Numero(d), mes = Numero(m), ano = Numero(a);
  static const int kDias[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (ano < 1 || mes < 1 || mes > 12 || dia < 1) return std::nullopt;
  const bool bissexto = (ano % 4 == 0 && ano % 100 != 0) || ano % 400 == 0;
  // 29/02/2020 passes since the limit is 28 + 1; 29/02/2019 and 31/04/2020 are refused. mes is
  // already known to be 1 to 12, so the index holds.
  if (dia > kDias[mes - 1] + (mes == 2 && bissexto ? 1 : 0)) return std::nullopt;
  // 25569 is the day count of 01/01/1970 from 1899-12-30, so 15/05/2020 gives 18397 + 25569 =
  // 43966.
  return static_cast<double>(DiasDesde1970(ano, mes, dia) + 25569);
}

// "150,75", "150.75", "150", "-1,5": the amount times 10,000. At most one decimal separator,
// four decimals and fourteen integer digits; no thousands separators.
std::optional<int64_t> LerValor(std::string_view s) {
  bool negativo = false;
  if (!s.empty() && s[0] == '-') {
    negativo = true;
    s.remove_prefix(1);
  }
  // The first comma or point is the decimal separator. In "1.234,56" the decimals would be
  // "234,56", which Digitos refuses; "1.234" is read as 1 and 234 thousandths.
  const size_t sep = s.find_first_of(",.");
  std::string_view inteiro = s.substr(0, sep);
  std::string_view decimais =
      sep == std::string_view::npos ? std::string_view() : s.substr(sep + 1);
  if (inteiro.empty() && decimais.empty()) return std::nullopt;
  if (!inteiro.empty() && !Digitos(inteiro)) return std::nullopt;
  if (!decimais.empty() && !Digitos(decimais)) return std::nullopt;
  if (sep != std::string_view::npos && decimais.empty()) return std::nullopt;
  // 14 + 4 digits stay below 10^18, so the loops below cannot overflow int64_t.
  if (inteiro.size() > 14 || decimais.size() > 4) return std::nullopt;
  int64_t v = 0;
  for (char c : inteiro) v = v * 10 + (c - '0');
  // Missing decimals count as zeros, which fixes the scale: "150,75" goes from 150 through 1507,
  // 15075 and 150750 to 1507500.
  for (size_t i = 0; i < 4; ++i) v = v * 10 + (i < decimais.size() ? decimais[i] - '0' : 0);
  return negativo ? -v : v;
}

// ---- output -----------------------------------------------------------------------------------

std::string Json(std::string_view s) {
  std::string out = "\"";
  for (char c : s) {
    // Without the unsigned value, the bytes of accented UTF-8 letters would compare below 0x20
    // where char is signed and be escaped as control characters; this way they pass unchanged.
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20) {
      static const char kHex[] = "0123456789abcdef";
      out += "\\u00";
      out += kHex[u >> 4];
      out += kHex[u & 15];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string Csv(std::string_view s, char separador) {
  // Quotes are added only when the field holds the separator, a quote or a line break. CamposCsv
  // undoes this for a field without line breaks.
  if (s.find_first_of(std::string{separador, '"', '\n', '\r'}) == std::string_view::npos)
    return std::string(s);
  std::string out = "\"";
  for (char c : s) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

// Paired by index with Campos; the column names in Lote follow the same order, so all three change
// together.
const char *const kChavesJson[6] = {"CodigoBarras", "LinhaDigitavel", "DigNossoNum",
                                    "DigBanco",     "DigAgencia",     "DigCodBarras"};

std::vector<std::string> Campos(const quorvel::Boleto &b) {
  return {b.CodigoBarras, b.LinhaDigitavel, b.DigNossoNum,
          b.DigBanco,     b.DigAgencia,     b.DigCodBarras};
}

std::string ObjetoJson(const quorvel::Boleto &b) {
  const auto campos = Campos(b);
  std::string out = "{";
  for (int i = 0; i < 6; ++i) {
    if (i) out += ",";
    out += Json(kChavesJson[i]) + ":" + Json(campos[i]);
  }
  return out + "}";
}

// The library's message: Portuguese, naming the field.
std::string Mensagem(const quorvel::Erro &e) { return e.what(); }

// ---- named fields -----------------------------------------------------------------------------

struct NamedText {
  const char *nome;
  std::string quorvel::CamposBoleto::*campo;
};
const NamedText kTextos[] = {
    {"banco", &quorvel::CamposBoleto::Banco},
    {"agencia", &quorvel::CamposBoleto::Agencia},
    {"conta", &quorvel::CamposBoleto::Conta},
    {"carteira", &quorvel::CamposBoleto::Carteira},
    {"modalidade", &quorvel::CamposBoleto::Modalidade},
    {"codigo-beneficiario", &quorvel::CamposBoleto::CodigoBeneficiario},
    {"convenio", &quorvel::CamposBoleto::CodigoBeneficiario},
    {"posto", &quorvel::CamposBoleto::Posto},
    {"nosso-numero", &quorvel::CamposBoleto::NossoNumero},
    {"parcela", &quorvel::CamposBoleto::Parcela},
    {"numero-documento", &quorvel::CamposBoleto::NumeroDocumento},
    {"especie-documento", &quorvel::CamposBoleto::EspecieDocumento},
    {"aceite", &quorvel::CamposBoleto::Aceite},
    {"local-pagamento", &quorvel::CamposBoleto::LocalPagamento},
    {"instrucoes", &quorvel::CamposBoleto::Instrucoes},
    {"beneficiario", &quorvel::CamposBoleto::BeneficiarioNome},
    {"beneficiario-documento", &quorvel::CamposBoleto::BeneficiarioDocumento},
    {"beneficiario-endereco", &quorvel::CamposBoleto::BeneficiarioEndereco},
    {"pagador", &quorvel::CamposBoleto::PagadorNome},
    {"pagador-documento", &quorvel::CamposBoleto::PagadorDocumento},
    {"pagador-endereco", &quorvel::CamposBoleto::PagadorEndereco},
    {"pagador-cep-cidade-uf", &quorvel::CamposBoleto::PagadorCepCidadeUF},
    {"sacador-avalista", &quorvel::CamposBoleto::SacadorAvalista},
    {"uso-banco", &quorvel::CamposBoleto::UsoBanco},
    {"quantidade", &quorvel::CamposBoleto::Quantidade},
    {"pix", &quorvel::CamposBoleto::Pix},
};
struct NamedDate {
  const char *nome;
  double quorvel::CamposBoleto::*campo;
};
const NamedDate kDatas[] = {{"vencimento", &quorvel::CamposBoleto::Vencimento},
                            {"data-documento", &quorvel::CamposBoleto::DataDocumento},
                            {"data-processamento", &quorvel::CamposBoleto::DataProcessamento}};
struct NamedAmount {
  const char *nome;
  int64_t quorvel::CamposBoleto::*campo;
};
const NamedAmount kValores[] = {{"valor", &quorvel::CamposBoleto::Valor},
                                {"desconto", &quorvel::CamposBoleto::Desconto},
                                {"deducoes", &quorvel::CamposBoleto::Deducoes},
                                {"multa", &quorvel::CamposBoleto::Multa},
                                {"acrescimos", &quorvel::CamposBoleto::Acrescimos}};

bool CampoConhecido(std::string_view nome) {
  for (const auto &t : kTextos)
    if (nome == t.nome) return true;
  for (const auto &d : kDatas)
    if (nome == d.nome) return true;
  for (const auto &v : kValores)
    if (nome == v.nome) return true;
  return false;
}

// Sets the field `nome` (known) to `valor`; an error message for a bad date or amount.
std::optional<std::string> Atribuir(quorvel::CamposBoleto &c, std::string_view nome,
                                    const std::string &valor) {
  for (const auto &t : kTextos)
    if (nome == t.nome) {
      c.*t.campo = valor;
      return std::nullopt;
    }
  for (const auto &d : kDatas)
    if (nome == d.nome) {
      const auto data = LerVencimento(valor);
      if (!data)
        return std::string(d.nome) + " inválido(a) '" + valor +
               "': use dd/mm/aaaa ou aaaa-mm-dd (por exemplo 15/05/2020), ou 0";
      c.*d.campo = *data;
      return std::nullopt;
    }
  for (const auto &v : kValores)
    if (nome == v.nome) {
      const auto quantia = LerValor(valor);
      if (!quantia)
        return std::string(v.nome) + " inválido '" + valor +
               "': use reais com vírgula ou ponto decimal, até 4 casas e sem separador de milhar "
               "(por exemplo 1234,56)";
      c.*v.campo = *quantia;
      return std::nullopt;
    }
  return "campo desconhecido: " + std::string(nome);
}

// One flat JSON object of texts and numbers: {"banco":"756","valor":123.45}.
std::optional<std::string> LerObjetoJson(std::string_view s, quorvel::CamposBoleto &c) {
  size_t i = 0;
  const auto espacos = [&] {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  };
  const auto texto = [&](std::string &out) -> bool {
    if (i >= s.size() || s[i] != '"') return false;
    for (++i; i < s.size(); ++i) {
      const char ch = s[i];
      if (ch == '"') {
        ++i;
        return true;
      }
      if (ch != '\\') {
        out += ch;
        continue;
      }
      if (++i >= s.size()) return false;
      switch (s[i]) {
        case '"':
          out += '"';
          break;
        case '\\':
          out += '\\';
          break;
        case '/':
          out += '/';
          break;
        case 'n':
          out += '\n';
          break;
        case 't':
          out += '\t';
          break;
        case 'r':
          out += '\r';
          break;
        case 'u': {
          if (i + 4 >= s.size()) return false;
          unsigned cp = 0;
          for (int k = 1; k <= 4; ++k) {
            const char h = s[i + size_t(k)];
            cp = cp * 16 + unsigned(h >= '0' && h <= '9'   ? h - '0'
                                    : h >= 'a' && h <= 'f' ? h - 'a' + 10
                                    : h >= 'A' && h <= 'F' ? h - 'A' + 10
                                                           : 99);
          }
          if (cp > 0xFFFF || (cp >= 0xD800 && cp <= 0xDFFF) || cp == 0) return false;
          i += 4;
          if (cp < 0x80) {
            out += char(cp);
          } else if (cp < 0x800) {
            out += char(0xC0 | (cp >> 6));
            out += char(0x80 | (cp & 0x3F));
          } else {
            out += char(0xE0 | (cp >> 12));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
          }
          break;
        }
        default:
          return false;
      }
    }
    return false;
  };
  espacos();
  if (i >= s.size() || s[i++] != '{') return "objeto JSON inválido: deve começar com {";
  espacos();
  if (i < s.size() && s[i] == '}') return "objeto JSON sem campos";
  for (;;) {
    espacos();
    std::string chave, valor;
    if (!texto(chave)) return "objeto JSON inválido perto da coluna " + std::to_string(i + 1);
    espacos();
    if (i >= s.size() || s[i++] != ':')
      return "objeto JSON inválido: falta ':' depois de \"" + chave + "\"";
    espacos();
    if (i < s.size() && s[i] == '"') {
      if (!texto(valor)) return "objeto JSON inválido: texto sem fechamento em \"" + chave + "\"";
    } else {
      while (i < s.size() && ((s[i] >= '0' && s[i] <= '9') || s[i] == '.' || s[i] == '-'))
        valor += s[i++];
      if (valor.empty())
        return "objeto JSON inválido: o valor de \"" + chave + "\" deve ser texto ou número";
    }
    if (!CampoConhecido(chave)) return "campo desconhecido no objeto JSON: \"" + chave + "\"";
    if (auto erro = Atribuir(c, chave, valor)) return erro;
    espacos();
    if (i < s.size() && s[i] == ',') {
      ++i;
      continue;
    }
    if (i < s.size() && s[i] == '}') {
      ++i;
      espacos();
      if (i != s.size()) return "objeto JSON com texto depois de }";
      return std::nullopt;
    }
    return "objeto JSON inválido perto da coluna " + std::to_string(i + 1);
  }
}

// ---- one boleto -------------------------------------------------------------------------------

struct Entrada {
  std::string campos[6];
  double DataVenc = 0;
  int64_t ValorDoc = 0;
};

// The eight texts of one boleto; an error message for a bad date or amount.
std::optional<std::string> Ler(const std::vector<std::string> &args, Entrada &e) {
  // args must hold at least eight texts, which both callers check before the call. Nothing
  // returned means success, so a value is the error.
  for (int i = 0; i < 6; ++i) e.campos[i] = args[i];
  const auto venc = LerVencimento(args[6]);
  if (!venc)
    return "vencimento inválido '" + args[6] +
           "': use dd/mm/aaaa ou aaaa-mm-dd (por exemplo 15/05/2020), ou 0 para boleto sem "
           "vencimento";
  const auto valor = LerValor(args[7]);
  if (!valor)
    return "valor inválido '" + args[7] +
           "': use reais com vírgula ou ponto decimal, até 4 casas e sem separador de milhar "
           "(por exemplo 1234,56)";
  e.DataVenc = *venc;
  e.ValorDoc = *valor;
  return std::nullopt;
}

quorvel::Boleto Gerar(const Entrada &e) {
  return quorvel::gerar_boleto(e.campos[0], e.campos[1], e.campos[2], e.campos[3], e.campos[4],
                               e.campos[5], e.DataVenc, e.ValorDoc);
}

// The positional boleto as named fields, for the printed boleto.
quorvel::CamposBoleto PorNome(const Entrada &e) {
  quorvel::CamposBoleto c;
  c.Banco = e.campos[0];
  c.Agencia = e.campos[1];
  c.Conta = e.campos[2];
  c.Carteira = e.campos[3];
  c.NossoNumero = e.campos[4];
  c.CodigoBeneficiario = e.campos[5];
  c.Vencimento = e.DataVenc;
  c.Valor = e.ValorDoc;
  return c;
}

std::string ObjetoJsonGerado(const quorvel::BoletoGerado &g) {
  std::string o = ObjetoJson(g);
  o.pop_back();
  return o + "," + Json("NossoNumero") + ":" + Json(g.NossoNumero) + "}";
}

void EscreverTexto(const quorvel::Boleto &b, const std::string *nossoNumero) {
  std::cout << "Código de barras:     " << b.CodigoBarras << "\n"
            << "Linha digitável:      " << b.LinhaDigitavel << "\n"
            << "Dígito nosso número:  " << b.DigNossoNum << "\n"
            << "Dígito do banco:      " << b.DigBanco << "\n"
            << "Dígito da agência:    " << b.DigAgencia << "\n"
            << "Dígito cód. barras:   " << b.DigCodBarras << "\n";
  if (nossoNumero) std::cout << "Nosso número:         " << *nossoNumero << "\n";
}

// Where the printed boletos go: PASTA/boletos.pdf.
struct PdfOutput {
  std::optional<std::string> pasta;
  bool carne = false;
  std::vector<quorvel::CamposBoleto> boletos;
};

int GravarPdf(const PdfOutput &pdf, int status) {
  if (!pdf.pasta || pdf.boletos.empty()) return status;
  std::string arquivo = *pdf.pasta;
  if (arquivo.empty() || arquivo.back() != '/') arquivo += '/';
  arquivo += "boletos.pdf";
  std::error_code falha;
  std::filesystem::create_directories(*pdf.pasta, falha);
  if (falha) {
    std::cerr << kPrograma << ": não foi possível criar a pasta do PDF " << *pdf.pasta << ": "
              << falha.message() << "\n";
    return kSaidaErroBoleto;
  }
  try {
    quorvel::boletos_pdf(pdf.boletos, arquivo, pdf.carne);
  } catch (const quorvel::Erro &erro) {
    std::cerr << kPrograma << ": " << erro.what() << "\n";
    return kSaidaErroBoleto;
  }
  std::cerr << kPrograma << ": PDF gravado: " << arquivo << " (" << pdf.boletos.size()
            << (pdf.boletos.size() == 1 ? " boleto" : " boletos") << ")\n";
  return status;
}

int UmBoleto(const std::vector<std::string> &args, bool json, PdfOutput &pdf) {
  Entrada e;
  if (auto erro = Ler(args, e)) {
    std::cerr << kPrograma << ": " << *erro << "\n";
    return kSaidaErroBoleto;
  }
  try {
    const quorvel::Boleto b = Gerar(e);
    if (json)
      std::cout << ObjetoJson(b) << "\n";
    else
      EscreverTexto(b, nullptr);
    pdf.boletos.push_back(PorNome(e));
    return 0;
  } catch (const quorvel::Erro &erro) {
    std::cerr << kPrograma << ": " << Mensagem(erro) << "\n";
    return kSaidaErroBoleto;
  }
}

int BoletoPorNome(const quorvel::CamposBoleto &c, bool json, PdfOutput &pdf) {
  try {
    const quorvel::BoletoGerado g = quorvel::gerar_boleto(c);
    if (json)
      std::cout << ObjetoJsonGerado(g) << "\n";
    else
      EscreverTexto(g, &g.NossoNumero);
    pdf.boletos.push_back(c);
    return 0;
  } catch (const quorvel::Erro &erro) {
    std::cerr << kPrograma << ": " << Mensagem(erro) << "\n";
    return kSaidaErroBoleto;
  }
}

// ---- many boletos -----------------------------------------------------------------------------

// One CSV record (quotes with "" inside); nullopt for an unterminated quote.
std::optional<std::vector<std::string>> CamposCsv(std::string_view linha, char separador) {
  // Starts with one empty field, so even an empty line yields a field and a trailing separator
  // yields an empty last one.
  std::vector<std::string> campos(1);
  bool aspas = false;
  for (size_t i = 0; i < linha.size(); ++i) {
    const char c = linha[i];
    if (aspas) {
      // Inside quotes, a doubled quote stands for one and the second is skipped; a single one ends
      // the quoted part, without ending the field.
      if (c == '"' && i + 1 < linha.size() && linha[i + 1] == '"') {
        campos.back() += '"';
        ++i;
      } else if (c == '"') {
        aspas = false;
      } else {
        campos.back() += c;
      }
    } else if (c == '"') {
      // Quotes may open anywhere in a field: a"b,c"d gives ab,cd.
      aspas = true;
    } else if (c == separador) {
      campos.emplace_back();
    } else {
      campos.back() += c;
    }
  }
  if (aspas) return std::nullopt;
  return campos;
}

bool Cabecalho(const std::vector<std::string> &campos) {
  std::string primeiro;
  for (char c : campos[0]) primeiro += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
  return primeiro == "banco";
}

int Lote(std::istream &in, bool json, char separador, PdfOutput &pdf) {
  const std::string sep(1, separador);
  if (!json) {
    const char *colunas[] = {"linha",     "codigo_barras", "linha_digitavel", "dig_nosso_num",
                             "dig_banco", "dig_agencia",   "dig_cod_barras",  "erro"};
    for (size_t i = 0; i < std::size(colunas); ++i) std::cout << (i ? sep : "") << colunas[i];
    std::cout << '\n';
  }
  std::string linha;
  long numero = 0;
  bool primeira = true;
  bool algumErro = false;
  while (std::getline(in, linha)) {
    ++numero;
    if (numero == 1 && linha.rfind("\xEF\xBB\xBF", 0) == 0) linha.erase(0, 3);
    if (!linha.empty() && linha.back() == '\r') linha.pop_back();
    if (linha.find_first_not_of(" \t") == std::string::npos || linha[0] == '#') continue;
    std::optional<std::string> erro;
    quorvel::Boleto b;
    if (linha.find_first_not_of(" \t") != std::string::npos &&
        linha[linha.find_first_not_of(" \t")] == '{') {
      primeira = false;
      quorvel::CamposBoleto c;
      std::optional<quorvel::BoletoGerado> g;
      if (const size_t nul = linha.find('\0'); nul != std::string::npos)
        erro = "linha com um byte nulo na coluna " + std::to_string(nul + 1) + ": recusada";
      else
        erro = LerObjetoJson(linha, c);
      if (!erro) {
        try {
          g = quorvel::gerar_boleto(c);
          pdf.boletos.push_back(c);
        } catch (const quorvel::Erro &falha) {
          erro = Mensagem(falha);
        }
      }
      if (erro) {
        algumErro = true;
        std::cerr << kPrograma << ": linha " << numero << ": " << *erro << "\n";
      }
      if (json) {
        std::cout << "{\"linha\":" << numero;
        if (erro)
          std::cout << ",\"erro\":" << Json(*erro) << "}\n";
        else
          std::cout << "," << ObjetoJsonGerado(*g).substr(1) << "\n";
      } else {
        std::cout << numero;
        for (const auto &campo : Campos(g ? *g : quorvel::Boleto{}))
          std::cout << sep << Csv(campo, separador);
        std::cout << sep << (erro ? Csv(*erro, separador) : std::string()) << "\n";
      }
      continue;
    }
    const auto campos = CamposCsv(linha, separador);
    const bool cabecalho = primeira && campos && Cabecalho(*campos);
    primeira = false;
    if (cabecalho) continue;
    // A C text would stop at the NUL and the library would see another boleto.
    if (const size_t nul = linha.find('\0'); nul != std::string::npos) {
      erro = "linha com um byte nulo na coluna " + std::to_string(nul + 1) + ": recusada";
    } else if (!campos) {
      erro = "aspas sem fechamento";
    } else if (campos->size() != 8) {
      erro =
          "esperadas 8 colunas (banco,agencia,conta,carteira,nosso_numero,convenio,"
          "vencimento,valor), encontradas " +
          std::to_string(campos->size());
    } else {
      Entrada e;
      erro = Ler(*campos, e);
      if (!erro) {
        try {
          b = Gerar(e);
          pdf.boletos.push_back(PorNome(e));
        } catch (const quorvel::Erro &falha) {
          erro = Mensagem(falha);
        }
      }
    }
    if (erro) {
      algumErro = true;
      std::cerr << kPrograma << ": linha " << numero << ": " << *erro << "\n";
    }
    if (json) {
      std::cout << "{\"linha\":" << numero;
      if (erro) {
        std::cout << ",\"erro\":" << Json(*erro) << "}\n";
      } else {
        std::cout << "," << ObjetoJson(b).substr(1) << "\n";
      }
    } else {
      std::cout << numero;
      for (const auto &campo : Campos(b)) std::cout << sep << Csv(campo, separador);
      std::cout << sep << (erro ? Csv(*erro, separador) : std::string()) << "\n";
    }
  }
  return algumErro ? kSaidaErroBoleto : 0;
}

// Output that did not reach its file is a failure, never a silent status 0.
int ConferirSaida(int status) {
  // After sync_with_stdio(false) cout has its own buffer, so a failed write may show only at this
  // flush. It must run after the last write, and failure replaces the given status by 1.
  std::cout.flush();
  if (std::cout.good() && std::fflush(stdout) == 0 && !std::ferror(stdout)) return status;
  std::cerr << kPrograma << ": não foi possível escrever a saída (disco cheio ou saída fechada?)\n";
  return kSaidaErroBoleto;
}

bool PareceOpcao(std::string_view a) {
  // "-1,00" is a (negative) amount, not an option.
  return a.size() > 1 && a[0] == '-' && !(a[1] >= '0' && a[1] <= '9');
}

}  // namespace

int main(int argc, char **argv) {
  std::ios::sync_with_stdio(false);
  bool json = false, lote = false;
  char separador = ',';
  std::optional<std::string> conexao;
  std::vector<std::string> posicionais;
  PdfOutput pdf;
  quorvel::CamposBoleto porNome;
  bool algumPorNome = false;
  try {
    bool fimOpcoes = false;
    for (int i = 1; i < argc; ++i) {
      const std::string_view a = argv[i];
      if (fimOpcoes || !PareceOpcao(a)) {
        posicionais.emplace_back(a);
      } else if (a == "--") {
        fimOpcoes = true;
      } else if (a == "-h" || a == "--help" || a == "--ajuda") {
        std::cout << kAjuda;
        return 0;
      } else if (a == "-V" || a == "--version" || a == "--versao") {
        std::cout << kPrograma << " " << QUORVEL_VERSION_STRING << " (biblioteca quorvel "
                  << quorvel::versao() << ")\n";
        return 0;
      } else if (a == "--json") {
        json = true;
      } else if (a == "--lote") {
        lote = true;
      } else if (a == "--carne") {
        pdf.carne = true;
      } else if (a == "--pdf" || a.rfind("--pdf=", 0) == 0) {
        if (a == "--pdf" && i + 1 >= argc) throw UsoIncorreto{"--pdf precisa da pasta do PDF"};
        pdf.pasta = a == "--pdf" ? std::string(argv[++i]) : std::string(a.substr(6));
        if (pdf.pasta->empty()) throw UsoIncorreto{"--pdf precisa da pasta do PDF"};
      } else if (const size_t igual = a.find('=');
                 a.size() > 2 &&
                 CampoConhecido(a.substr(
                     2, igual == std::string_view::npos ? std::string_view::npos : igual - 2))) {
        const std::string nome(
            a.substr(2, igual == std::string_view::npos ? std::string_view::npos : igual - 2));
        std::string valor;
        if (igual != std::string_view::npos)
          valor = std::string(a.substr(igual + 1));
        else if (i + 1 < argc)
          valor = argv[++i];
        else
          throw UsoIncorreto{"--" + nome + " precisa de um valor"};
        if (auto erro = Atribuir(porNome, nome, valor)) throw UsoIncorreto{*erro};
        algumPorNome = true;
      } else if (a.rfind("--conexao=", 0) == 0) {
        conexao = std::string(a.substr(10));
      } else if (a.rfind("--separador", 0) == 0) {
        std::string_view valor;
        if (a.size() > 11 && a[11] == '=') {
          valor = a.substr(12);
        } else if (a == "--separador" && i + 1 < argc) {
          valor = argv[++i];
        } else {
          throw UsoIncorreto{"opção desconhecida: " + std::string(a)};
        }
        if (valor.size() != 1 || valor[0] == '"' || valor[0] == '\n')
          throw UsoIncorreto{"--separador precisa de um único caractere (por exemplo ';')"};
        separador = valor[0];
      } else {
        throw UsoIncorreto{"opção desconhecida: " + std::string(a)};
      }
    }
    if (conexao) {
      try {
        quorvel::conectar(*conexao);
      } catch (const quorvel::Erro &erro) {
        std::cerr << kPrograma << ": " << erro.what() << "\n";
        return kSaidaErroBoleto;
      }
    }
    if (pdf.carne && !pdf.pasta) throw UsoIncorreto{"--carne vale só com --pdf PASTA"};
    if (algumPorNome) {
      if (lote || !posicionais.empty())
        throw UsoIncorreto{
            "os campos por nome não se misturam com argumentos posicionais nem com --lote"};
      return ConferirSaida(GravarPdf(pdf, BoletoPorNome(porNome, json, pdf)));
    }
    if (lote && !posicionais.empty())
      throw UsoIncorreto{"--lote lê os boletos da entrada padrão e não aceita argumentos"};
    if (posicionais.empty()) {
      if (!lote && isatty(STDIN_FILENO))
        throw UsoIncorreto{
            "informe os 8 argumentos de um boleto, ou --lote com os boletos na "
            "entrada padrão"};
      return ConferirSaida(GravarPdf(pdf, Lote(std::cin, json, separador, pdf)));
    }
    if (posicionais.size() != 8)
      throw UsoIncorreto{
          "esperados 8 argumentos (BANCO AGENCIA CONTA CARTEIRA NOSSO_NUMERO "
          "CONVENIO VENCIMENTO VALOR), recebidos " +
          std::to_string(posicionais.size())};
    return ConferirSaida(GravarPdf(pdf, UmBoleto(posicionais, json, pdf)));
  } catch (const UsoIncorreto &u) {
    std::cerr << kPrograma << ": " << u.mensagem << "\n"
              << "Use '" << kPrograma << " --help' para ver o uso.\n";
    return kSaidaUso;
  } catch (const std::exception &e) {
    std::cerr << kPrograma << ": erro inesperado: " << e.what() << "\n";
    return kSaidaErroBoleto;
  }
}
