// The exported C interface of libquorvel (a plain C ABI):
// every export turns every exception into a status code and a per-thread message.
#include <quorvel.h>

#include <cstring>
#include <new>
#include <string_view>

#include "Boleto.h"
#include "BoletoPdf.h"
#include "Conexao.h"
#include "IniBrivent.h"
#include "Pix.h"
#include "TextoUtf8.h"

namespace {

// The message of the last failure on this thread. A fixed buffer: the pointer handed out by
// quorvel_last_error never dangles, and storing a message allocates nothing.
constexpr size_t kTamanhoErro = 1024;
thread_local char g_ultimo_erro[kTamanhoErro] = "";

void GuardarErro(std::string_view a, std::string_view b = {}) noexcept {
  size_t n = 0;
  for (std::string_view parte : {a, b}) {
    for (size_t i = 0; i < parte.size();) {
      const size_t k = quorvel::texto::TamanhoSequencia(parte, i);
      if (n + k >= kTamanhoErro) {
        g_ultimo_erro[n] = '\0';
        return;  // cut at a character boundary
      }
      std::memcpy(g_ultimo_erro + n, parte.data() + i, k);
      n += k;
      i += k;
    }
  }
  g_ultimo_erro[n] = '\0';
}

template <typename F>
int Proteger(F &&f) noexcept {
  try {
    f();
    return QUORVEL_OK;
  } catch (const quorvel::EConvertError &e) {
    GuardarErro(e.what());
    return QUORVEL_ERRO_CONVERSAO;
  } catch (const quorvel::InputError &e) {
    GuardarErro(e.what());
    return QUORVEL_ERRO_BOLETO;
  } catch (const quorvel::DatabaseError &e) {
    GuardarErro(e.what());
    return QUORVEL_ERRO_BANCO_DE_DADOS;
  } catch (const quorvel::ConfigurationError &e) {
    GuardarErro(e.what());
    return QUORVEL_ERRO_CONFIGURACAO;
  } catch (const quorvel::UnavailableError &e) {
    GuardarErro(e.what());
    return QUORVEL_ERRO_INDISPONIVEL;
  } catch (const std::bad_alloc &) {
    GuardarErro("Memória insuficiente na biblioteca quorvel.");
    return QUORVEL_ERRO_INTERNO;
  } catch (const std::exception &e) {
    GuardarErro("Erro interno da biblioteca quorvel: ", e.what());
    return QUORVEL_ERRO_INTERNO;
  } catch (...) {
    GuardarErro("Erro interno desconhecido da biblioteca quorvel.");
    return QUORVEL_ERRO_INTERNO;
  }
}

std::string_view Texto(const char *p) { return p ? std::string_view(p) : std::string_view(); }

}  // namespace

extern "C" {

QUORVEL_API int Conectar_quorvel(const char *Conexao) {
  return Proteger([&] { quorvel::Conectar(Texto(Conexao)); });
}

QUORVEL_API int Vendedor(void) {
  return Proteger([] { quorvel::MostrarVendedor(); });
}

QUORVEL_API int GerarBoleto(const char *BcoCedente, const char *AgCedente, const char *ContaCedente,
                            const char *Carteira, const char *NossoNum, const char *Convenio,
                            double DataVenc, int64_t ValorDoc, TResultArray *Resultado) {
  if (Resultado == nullptr) {
    GuardarErro("GerarBoleto: Resultado é NULL; passe o endereço de um TResultArray.");
    return QUORVEL_ERRO_ARGUMENTO;
  }
  return Proteger([&] {
    quorvel::BoletoInput e;
    e.BcoCedente = Texto(BcoCedente);
    e.AgCedente = Texto(AgCedente);
    e.ContaCedente = Texto(ContaCedente);
    e.Carteira = Texto(Carteira);
    e.NossoNum = Texto(NossoNum);
    e.Convenio = Texto(Convenio);
    e.DataVenc = DataVenc;
    e.ValorDoc = ValorDoc;
    quorvel::GerarBoleto(e, *Resultado);  // writes *Resultado only on success
  });
}

QUORVEL_API int quorvel_boleto(const QuorvelBoleto *Boleto, QuorvelBoletoGerado *Gerado) {
  if (Boleto == nullptr || Gerado == nullptr) {
    GuardarErro("quorvel_boleto: Boleto e Gerado não podem ser NULL.");
    return QUORVEL_ERRO_ARGUMENTO;
  }
  return Proteger([&] {
    const quorvel::BoletoFields f = quorvel::CamposDoBoleto(*Boleto);
    if (Boleto->Pix != nullptr && *Boleto->Pix != '\0') quorvel::VerificarPix(Boleto->Pix);
    // Written only on success (GerarBoleto's promise).
    if (f.Banco == "104" && f.CodigoBeneficiario.empty()) {
      const std::shared_ptr<quorvel::DataModuleBase> dm = quorvel::DMAtual();
      quorvel::GerarBoleto(f, *Gerado, dm.get());
    } else {
      quorvel::GerarBoleto(f, *Gerado, nullptr);
    }
  });
}

QUORVEL_API int quorvel_pix_verificar(const char *Pix) {
  return Proteger([&] { quorvel::VerificarPix(Texto(Pix)); });
}

QUORVEL_API int quorvel_boleto_pdf(const QuorvelBoleto *Boletos, size_t Quantidade,
                                   const char *Arquivo, int Carne) {
  if ((Boletos == nullptr && Quantidade > 0) || Arquivo == nullptr || *Arquivo == '\0') {
    GuardarErro("quorvel_boleto_pdf: Boletos e Arquivo não podem ser NULL nem vazios.");
    return QUORVEL_ERRO_ARGUMENTO;
  }
  return Proteger([&] { quorvel::BoletosPdf(Boletos, Quantidade, Arquivo, Carne != 0); });
}

QUORVEL_API const char *quorvel_last_error(void) { return g_ultimo_erro; }

QUORVEL_API const char *quorvel_version(void) { return QUORVEL_VERSION_STRING; }

}  // extern "C"
