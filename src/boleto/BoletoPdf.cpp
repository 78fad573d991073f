#include "BoletoPdf.h"

#include <dlfcn.h>

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

#include "Boleto.h"
#include "Conexao.h"
#include "DataSet.h"
#include "Mensagem.h"
#include "Pix.h"
#include "Report.h"
#include "ReportError.h"
#include "UDMBase.h"

#ifndef QUORVEL_PASTA_MODELOS
#define QUORVEL_PASTA_MODELOS ""
#endif

namespace quorvel {

namespace {

namespace report = lumidoc::report;

constexpr const char *kModelo = "Boleto.fr3";

// The fields of clntdsBoleto (the billing data module's print data set), then those of the
// FEBRABAN grid that it lacks, named in the same style.
const std::initializer_list<report::FieldSpec> kCamposBoleto = {
    {"Vencimento", report::FieldType::DateTime},
    {"AgCodCedente", report::FieldType::Text, 30},
    {"ValorDoc", report::FieldType::Float},
    {"NossoNumero", report::FieldType::Text, 30},
    {"NumeroDoc", report::FieldType::Text, 20},
    {"SacadoNomeCPFCNPJ", report::FieldType::Text, 100},
    {"SacadoRuaNumBairro", report::FieldType::Text, 100},
    {"SacadoCEPCidadeUF", report::FieldType::Text, 100},
    {"CedenteNomeCNPJ", report::FieldType::Text, 100},
    {"CedenteRuaNumCidUFCEP", report::FieldType::Text, 150},
    {"LocalPagamento", report::FieldType::Text, 100},
    {"DataDoc", report::FieldType::DateTime},
    {"DataProc", report::FieldType::DateTime},
    {"Carteira", report::FieldType::Text, 10},
    {"Instrucoes", report::FieldType::Text, 300},
    {"CodigoBarras", report::FieldType::Text, 50},
    {"LinhaDigitavel", report::FieldType::Text, 60},
    {"CodigoBanco", report::FieldType::Text, 10},
    {"NomeBanco", report::FieldType::Text, 40},
    {"EspecieDoc", report::FieldType::Text, 5},
    {"Aceite", report::FieldType::Text, 3},
    {"UsoBanco", report::FieldType::Text, 20},
    {"EspecieMoeda", report::FieldType::Text, 5},
    {"Quantidade", report::FieldType::Text, 20},
    {"ValorMoeda", report::FieldType::Text, 20},
    {"ValorDesconto", report::FieldType::Text, 20},
    {"ValorDeducoes", report::FieldType::Text, 20},
    {"ValorMulta", report::FieldType::Text, 20},
    {"ValorAcrescimos", report::FieldType::Text, 20},
    {"ValorCobrado", report::FieldType::Text, 20},
    {"SacadorAvalista", report::FieldType::Text, 100},
    {"PixCopiaECola", report::FieldType::Text, 0},
};

QString Q(const char *s) { return s ? QString::fromUtf8(s) : QString(); }

// "nome – CNPJ/CPF doc", either part may be missing.
QString NomeDocumento(const char *nome, const char *documento) {
  QString r = Q(nome);
  const QString doc = Q(documento);
  if (!doc.isEmpty())
    r += (r.isEmpty() ? QString() : QStringLiteral(" – ")) + QStringLiteral("CNPJ/CPF ") + doc;
  return r;
}

QDateTime Data(double dias) {
  return QDateTime(QDate(1899, 12, 30).addDays(qint64(dias)), QTime(0, 0));
}

// The amount times 10,000 as "1.234,56"; "" for 0 (a blank field of the grid).
QString Valor(int64_t v) {
  if (v == 0) return {};
  const int64_t centavos = (v + 50) / 100;
  QString inteiro = QString::number(centavos / 100);
  for (int i = int(inteiro.size()) - 3; i > 0; i -= 3) inteiro.insert(i, QLatin1Char('.'));
  return inteiro + QLatin1Char(',') +
         QStringLiteral("%1").arg(int(centavos % 100), 2, 10, QLatin1Char('0'));
}

struct PrintedBoleto {
  BoletoResult codigos;
};

void PreencherLinha(report::DataSet &ds, const QuorvelBoleto &b, const BoletoResult &r) {
  const std::string_view banco = b.Banco ? b.Banco : "";
  ds.Append();
  if (b.Vencimento != 0) ds.SetValue(QStringLiteral("Vencimento"), Data(b.Vencimento));
  QString agCod = Q(b.Agencia);
  const QString codigo =
      Q(b.CodigoBeneficiario && *b.CodigoBeneficiario ? b.CodigoBeneficiario : b.Conta);
  if (!codigo.isEmpty()) agCod += (agCod.isEmpty() ? QString() : QStringLiteral("/")) + codigo;
  ds.SetValue(QStringLiteral("AgCodCedente"), agCod);
  ds.SetValue(QStringLiteral("ValorDoc"), double(b.Valor) / 10000.0);
  ds.SetValue(QStringLiteral("NossoNumero"), QString::fromUtf8(r.NossoNumero));
  ds.SetValue(QStringLiteral("NumeroDoc"), Q(b.NumeroDocumento));
  ds.SetValue(QStringLiteral("SacadoNomeCPFCNPJ"),
              NomeDocumento(b.PagadorNome, b.PagadorDocumento));
  ds.SetValue(QStringLiteral("SacadoRuaNumBairro"), Q(b.PagadorEndereco));
  ds.SetValue(QStringLiteral("SacadoCEPCidadeUF"), Q(b.PagadorCepCidadeUF));
  ds.SetValue(QStringLiteral("CedenteNomeCNPJ"),
              NomeDocumento(b.BeneficiarioNome, b.BeneficiarioDocumento));
  ds.SetValue(QStringLiteral("CedenteRuaNumCidUFCEP"), Q(b.BeneficiarioEndereco));
  ds.SetValue(QStringLiteral("LocalPagamento"),
              b.LocalPagamento ? Q(b.LocalPagamento) : QStringLiteral("Pagável em qualquer banco"));
  if (b.DataDocumento != 0) ds.SetValue(QStringLiteral("DataDoc"), Data(b.DataDocumento));
  if (b.DataProcessamento != 0) ds.SetValue(QStringLiteral("DataProc"), Data(b.DataProcessamento));
  ds.SetValue(QStringLiteral("Carteira"), Q(b.Carteira));
  ds.SetValue(QStringLiteral("Instrucoes"), Q(b.Instrucoes));
  ds.SetValue(QStringLiteral("CodigoBarras"),
              QString::fromLatin1(r.Resultado.item[QUORVEL_CODIGO_BARRAS]));
  ds.SetValue(QStringLiteral("LinhaDigitavel"),
              QString::fromLatin1(r.Resultado.item[QUORVEL_LINHA_DIGITAVEL]));
  ds.SetValue(QStringLiteral("CodigoBanco"),
              QString::fromLatin1(banco.data(), qsizetype(banco.size())) + QLatin1Char('-') +
                  QString::fromLatin1(r.Resultado.item[QUORVEL_DIG_BANCO]));
  const std::string_view nome = NomeDoBanco(banco);
  ds.SetValue(QStringLiteral("NomeBanco"), QString::fromUtf8(nome.data(), qsizetype(nome.size())));
  ds.SetValue(QStringLiteral("EspecieDoc"), Q(b.EspecieDocumento));
  ds.SetValue(QStringLiteral("Aceite"), Q(b.Aceite));
  ds.SetValue(QStringLiteral("UsoBanco"), Q(b.UsoBanco));
  ds.SetValue(QStringLiteral("EspecieMoeda"), QStringLiteral("R$"));
  ds.SetValue(QStringLiteral("Quantidade"), Q(b.Quantidade));
  ds.SetValue(QStringLiteral("ValorDesconto"), Valor(b.Desconto));
  ds.SetValue(QStringLiteral("ValorDeducoes"), Valor(b.Deducoes));
  ds.SetValue(QStringLiteral("ValorMulta"), Valor(b.Multa));
  ds.SetValue(QStringLiteral("ValorAcrescimos"), Valor(b.Acrescimos));
  // Filled only when something changes the amount; otherwise the bank fills it at payment.
  if (b.Desconto || b.Deducoes || b.Multa || b.Acrescimos)
    ds.SetValue(QStringLiteral("ValorCobrado"),
                Valor(b.Valor - b.Desconto - b.Deducoes + b.Multa + b.Acrescimos));
  ds.SetValue(QStringLiteral("SacadorAvalista"), Q(b.SacadorAvalista));
  ds.SetValue(QStringLiteral("PixCopiaECola"), Q(b.Pix));
  ds.Post();
}

// The codes of every boleto, before anything is laid out: the first that fails names its place.
std::vector<BoletoResult> Codigos(const QuorvelBoleto *boletos, size_t quantidade) {
  std::vector<BoletoResult> r(quantidade);
  for (size_t i = 0; i < quantidade; ++i) {
    const std::string prefixo = "Boleto " + std::to_string(i + 1) + ": ";
    try {
      const BoletoFields f = CamposDoBoleto(boletos[i]);
      if (boletos[i].Pix && *boletos[i].Pix) VerificarPix(boletos[i].Pix);
      std::shared_ptr<DataModuleBase> dm;
      if (f.Banco == "104" && f.CodigoBeneficiario.empty()) dm = DMAtual();
      GerarBoleto(f, r[i], dm.get());
    } catch (const EConvertError &e) {
      throw EConvertError(e.Texto(), prefixo + e.what());
    } catch (const InputError &e) {
      throw InputError(prefixo + e.what());
    }
  }
  return r;
}

QtMessageHandler g_saidaAnterior = nullptr;

// The offscreen application the library makes warns of a missing XDG_RUNTIME_DIR, which a PDF
// never uses; every other message goes where it went before.
void SemAvisoDePastas(QtMsgType tipo, const QMessageLogContext &contexto, const QString &texto) {
  if (tipo == QtWarningMsg && texto.startsWith(QLatin1String("QStandardPaths:"))) return;
  if (g_saidaAnterior)
    g_saidaAnterior(tipo, contexto, texto);
  else
    std::fprintf(stderr, "%s\n", texto.toLocal8Bit().constData());
}

// A Qt GUI application for fonts and painting: the host's, or the library's own (GarantirAplicacao:
// offscreen without a display).
void GarantirAplicacaoGrafica() {
  if (QCoreApplication::instance() == nullptr) {
    g_saidaAnterior = qInstallMessageHandler(SemAvisoDePastas);
    GarantirAplicacao();
  }
  if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()) == nullptr)
    throw UnavailableError(
        "Boletos em PDF precisam de uma aplicação Qt gráfica (QGuiApplication ou QApplication); "
        "o programa criou só um QCoreApplication.");
}

std::string PastaDaBiblioteca() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void *>(&PastaDoModelo), &info) == 0 || info.dli_fname == nullptr)
    return {};
  return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath().toStdString();
}

// The report, its data set and its template, kept between calls: a second PDF in the same
// process lays out without parsing the template again.
struct BoletoReport {
  report::Report relatorio;
  report::DataSet dados{QStringLiteral("clntdsBoleto")};
  QString modelo;
  BoletoReport() {
    dados.AddFields(kCamposBoleto);
    relatorio.AddDataSet(&dados);
  }
};

}  // namespace

std::string PastaDoModelo() {
  std::vector<std::string> pastas;
  if (const char *env = std::getenv("QUORVEL_MODELOS"); env && *env) pastas.emplace_back(env);
  const std::string biblioteca = PastaDaBiblioteca();
  if (!biblioteca.empty()) {
    pastas.push_back(biblioteca);
    pastas.push_back(biblioteca + "/../share/quorvel");
  }
  if (*QUORVEL_PASTA_MODELOS) pastas.emplace_back(QUORVEL_PASTA_MODELOS);
  std::string onde;
  for (const std::string &p : pastas) {
    if (QFileInfo(QDir(QString::fromStdString(p)).filePath(QString::fromLatin1(kModelo))).isFile())
      return QDir::cleanPath(QString::fromStdString(p)).toStdString();
    onde += (onde.empty() ? "" : ", ") + p;
  }
  throw UnavailableError(std::string("Modelo ") + kModelo + " não encontrado (procurado em: " +
                         onde + "); indique a pasta em QUORVEL_MODELOS.");
}

void BoletosPdf(const QuorvelBoleto *boletos, size_t quantidade, const std::string &arquivo,
                bool carne) {
  if (quantidade == 0) throw InputError("Nenhum boleto para o PDF " + arquivo + ".");
  const std::vector<BoletoResult> codigos = Codigos(boletos, quantidade);
  static std::mutex mutex;
  std::lock_guard lock(mutex);
  GarantirAplicacaoGrafica();
  static std::unique_ptr<BoletoReport> cache;
  if (!cache) cache = std::make_unique<BoletoReport>();
  BoletoReport &r = *cache;
  const QString modelo =
      QDir(QString::fromStdString(PastaDoModelo())).filePath(QString::fromLatin1(kModelo));
  try {
    r.dados.Clear();
    for (size_t i = 0; i < quantidade; ++i) PreencherLinha(r.dados, boletos[i], codigos[i]);
    r.dados.First();
    r.relatorio.LoadFromFile(modelo);
    r.relatorio.SetVariable(QStringLiteral("Carne"), QString(carne ? "1" : "0"));
    if (!r.relatorio.PrepareReport())
      throw UnavailableError("Não foi possível montar os boletos (" + modelo.toStdString() +
                             "): " + r.relatorio.lastError().toStdString());
    r.relatorio.pdfOptions.title =
        quantidade == 1 ? QStringLiteral("Boleto") : QStringLiteral("Boletos");
    r.relatorio.pdfOptions.producer = QStringLiteral("quorvel");
    r.relatorio.pdfOptions.creator = QStringLiteral("quorvel");
    r.relatorio.ExportPdf(QString::fromStdString(arquivo));
  } catch (const report::ReportError &e) {
    throw UnavailableError(std::string("Não foi possível gravar o PDF de boletos ") + arquivo +
                           ": " + e.what());
  }
}

}  // namespace quorvel
