#include "ViewerBatch.h"

#include <QDateTime>
#include <charconv>
#include <cmath>
#include <exception>

#include "LmdNFeDANFEFRDM.h"
#include "LmdUtil.h"
#include "ViewerConfig.h"
#include "ViewerStartup.h"
#include "ViewerVerify.h"

namespace lumidoc::viewer {

namespace {

// The NF-e side of the file, loaded; raises for a CT-e path.
void CarregarNFe(const std::string &caminho, TLmdNFe &nfe) {
  if (DecidirLado(caminho) == LadoDocumento::CTe) throw std::runtime_error(kMensagemCTeIndisponivel);
  nfe.NotasFiscais().LoadFromFile(caminho, false);
}

void JsonTexto(std::string &json, const QString &texto) {
  json += '"';
  for (const char c : texto.toStdString()) {
    switch (c) {
      case '"': json += "\\\""; break;
      case '\\': json += "\\\\"; break;
      case '\n': json += "\\n"; break;
      case '\r': json += "\\r"; break;
      case '\t': json += "\\t"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
          json += escape;
        } else {
          json += c;
        }
    }
  }
  json += '"';
}

void JsonNumero(std::string &json, double valor) {
  if (!std::isfinite(valor)) {
    json += "null";
    return;
  }
  char buffer[32];
  const auto fim = std::to_chars(buffer, buffer + sizeof buffer, valor);
  json.append(buffer, fim.ptr);
}

void JsonValor(std::string &json, const report::Value &valor) {
  if (const auto *texto = std::get_if<QString>(&valor)) return JsonTexto(json, *texto);
  if (const auto *inteiro = std::get_if<qint32>(&valor)) {
    json += std::to_string(*inteiro);
  } else if (const auto *numero = std::get_if<double>(&valor)) {
    JsonNumero(json, *numero);
  } else if (const auto *data = std::get_if<QDateTime>(&valor)) {
    JsonTexto(json, data->toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
  } else if (const auto *bytes = std::get_if<QByteArray>(&valor)) {
    json += "{\"bytes\": " + std::to_string(bytes->size()) + "}";
  } else if (const auto *imagem = std::get_if<QImage>(&valor)) {
    json += "{\"bytes\": " + std::to_string(imagem->sizeInBytes()) + "}";
  } else {
    json += "null";
  }
}

void JsonTabela(std::string &json, const report::DataSet &tabela) {
  JsonTexto(json, tabela.userName());
  json += ": [";
  for (int linha = 0; linha < tabela.rowCount(); ++linha) {
    json += linha ? ", {" : "{";
    const auto &campos = tabela.fields();
    for (size_t campo = 0; campo < campos.size(); ++campo) {
      if (campo) json += ", ";
      JsonTexto(json, campos[campo].name);
      json += ": ";
      JsonValor(json, tabela.ValueAt(linha, static_cast<int>(campo)));
    }
    json += '}';
  }
  json += ']';
}

// The components a batch job works with, configured as the main form configures its own, the
// file's NF-e loaded and the item list on as the preview shows it. `tarefa` does the job's own
// part; any failure is printed and gives status 1.
template <typename Tarefa>
int RodarTarefa(const std::string &caminho, std::FILE *err, Tarefa tarefa) {
  try {
    TLmdNFe nfe;
    TLmdNFeDANFEFR danfe;
    ConfigurarComponentes(nfe, danfe);
    CarregarNFe(caminho, nfe);
    danfe.Detalhado = true;
    tarefa(nfe, danfe);
    return 0;
  } catch (const std::exception &e) {
    std::fprintf(err, "lumidoc: %s\n", e.what());
    return 1;
  }
}

}  // namespace

std::string DadosEmJson(const TLmdNFeFRClass &dados) {
  std::string json = "{\"datasets\": {";
  const report::DataSet *tabelas[] = {
      &dados.cdsIdentificacao,  &dados.cdsEmitente,          &dados.cdsDestinatario,
      &dados.cdsDadosProdutos,  &dados.cdsCalculoImposto,    &dados.cdsTransportador,
      &dados.cdsVeiculo,        &dados.cdsVolumes,           &dados.cdsEventos,
      &dados.cdsISSQN,          &dados.cdsFatura,            &dados.cdsLocalRetirada,
      &dados.cdsLocalEntrega,   &dados.cdsInformacoesAdicionais, &dados.cdsPagamento,
      &dados.cdsParametros,     &dados.cdsDuplicatas,        &dados.cdsInutilizacao};
  bool primeira = true;
  for (const report::DataSet *tabela : tabelas) {
    if (!primeira) json += ", ";
    primeira = false;
    JsonTabela(json, *tabela);
  }
  return json + "}}";
}

int ExportarPdf(const std::string &pasta, const std::string &caminho, std::FILE *out,
                std::FILE *err) {
  return RodarTarefa(caminho, err, [&](TLmdNFe &nfe, TLmdNFeDANFEFR &danfe) {
    // The viewer ends silently on a file without NF-e; a PDF job must say it wrote nothing.
    if (nfe.NotasFiscais().Count() == 0)
      throw std::runtime_error("Nenhuma NF-e encontrada no arquivo " + caminho + ".");
    danfe.FastFile = CaminhoTemplate(LadoDocumento::NFe, PastaDoPrograma());
    ConferirNFe(caminho, nfe, danfe, LerConfiguracaoAssinatura());
    danfe.SetPathPDF(pasta);
    danfe.ImprimirDANFEPDF(nullptr);
    std::fprintf(out, "%s\n", danfe.ArquivoPDF().c_str());
  });
}

int DespejarDados(const std::string &caminho, std::FILE *out, std::FILE *err) {
  return RodarTarefa(caminho, err, [&](TLmdNFe &nfe, TLmdNFeDANFEFR &danfe) {
    std::string json = "{\"documents\": [";
    for (int i = 0; i < nfe.NotasFiscais().Count(); ++i) {
      danfe.CarregarDados(nfe.NotasFiscais()[i].NFe());
      if (i) json += ", ";
      json += DadosEmJson(danfe.dmDanfe());
    }
    json += "]}\n";
    std::fputs(json.c_str(), out);
  });
}

}  // namespace lumidoc::viewer
