#include "LocalService.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netdb.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "CapturedOutput.h"
#include "HeadlessJobs.h"
#include "JsonText.h"
#include "LateLibrary.h"
#include "LmdUtil.h"
#include "ScratchFolder.h"
#include "Supervisor.h"
#include "ViewerVerify.h"
#include "dfeCarga.h"

namespace lumidoc::viewer {

namespace fs = std::filesystem;

namespace {

// libmicrohttpd's functions, from the library opened when the service starts.
struct Microhttpd {
  decltype(&MHD_lookup_connection_value) lookupConnectionValue;
  decltype(&MHD_create_response_from_buffer) createResponseFromBuffer;
  decltype(&MHD_add_response_header) addResponseHeader;
  decltype(&MHD_queue_response) queueResponse;
  decltype(&MHD_destroy_response) destroyResponse;
  decltype(&MHD_start_daemon) startDaemon;
  decltype(&MHD_run_wait) runWait;
  decltype(&MHD_stop_daemon) stopDaemon;
};

const Microhttpd &Mhd() {
  static const Microhttpd mhd = [] {
    const LateLibrary biblioteca(LUMIDOC_MHD_SONAME);
    return Microhttpd{
        biblioteca.Funcao<decltype(MHD_lookup_connection_value)>("MHD_lookup_connection_value"),
        biblioteca.Funcao<decltype(MHD_create_response_from_buffer)>(
            "MHD_create_response_from_buffer"),
        biblioteca.Funcao<decltype(MHD_add_response_header)>("MHD_add_response_header"),
        biblioteca.Funcao<decltype(MHD_queue_response)>("MHD_queue_response"),
        biblioteca.Funcao<decltype(MHD_destroy_response)>("MHD_destroy_response"),
        biblioteca.Funcao<decltype(MHD_start_daemon)>("MHD_start_daemon"),
        biblioteca.Funcao<decltype(MHD_run_wait)>("MHD_run_wait"),
        biblioteca.Funcao<decltype(MHD_stop_daemon)>("MHD_stop_daemon")};
  }();
  return mhd;
}

// A document's XML is never larger than a file the reader accepts.
constexpr size_t kMaximoCorpo = kTamanhoMaximoArquivo;
constexpr unsigned kConexoesPorProcesso = 64;
constexpr unsigned kSegundosOcioso = 15;  // a slow client is dropped after this long idle

struct Endereco {
  sockaddr_storage socket{};
  socklen_t tamanho = 0;
  bool loopback = false;
};

Endereco LerEndereco(const std::string &texto) {
  std::string host = "127.0.0.1", porta = texto;
  if (!texto.empty() && texto[0] == '[') {
    const size_t fecha = texto.find("]:");
    if (fecha == std::string::npos) throw std::invalid_argument(texto);
    host = texto.substr(1, fecha - 1);
    porta = texto.substr(fecha + 2);
  } else if (const size_t dois = texto.rfind(':'); dois != std::string::npos) {
    host = texto.substr(0, dois);
    porta = texto.substr(dois + 1);
  }
  if (porta.empty() || porta.find_first_not_of("0123456789") != std::string::npos ||
      porta.size() > 5 || std::stoi(porta) > 65535)
    throw std::invalid_argument(texto);
  addrinfo dica{};
  dica.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV | AI_PASSIVE;
  dica.ai_socktype = SOCK_STREAM;
  addrinfo *lista = nullptr;
  if (getaddrinfo(host.c_str(), porta.c_str(), &dica, &lista) != 0 || !lista)
    throw std::invalid_argument(texto);
  Endereco e;
  std::memcpy(&e.socket, lista->ai_addr, lista->ai_addrlen);
  e.tamanho = lista->ai_addrlen;
  freeaddrinfo(lista);
  if (e.socket.ss_family == AF_INET) {
    const auto *v4 = reinterpret_cast<const sockaddr_in *>(&e.socket);
    e.loopback = (ntohl(v4->sin_addr.s_addr) >> 24) == 127;
  } else if (e.socket.ss_family == AF_INET6) {
    const auto *v6 = reinterpret_cast<const sockaddr_in6 *>(&e.socket);
    e.loopback = IN6_IS_ADDR_LOOPBACK(&v6->sin6_addr);
  }
  return e;
}

int Escutar(const Endereco &e) {
  const int fd = socket(e.socket.ss_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return -1;
  const int sim = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &sim, sizeof sim);
  if (bind(fd, reinterpret_cast<const sockaddr *>(&e.socket), e.tamanho) != 0 ||
      listen(fd, SOMAXCONN) != 0) {
    const int erro = errno;
    close(fd);
    errno = erro;
    return -1;
  }
  return fd;
}

bool IguaisEmTempoConstante(const std::string &a, const std::string &b) {
  unsigned char diferenca = a.size() == b.size() ? 0 : 1;
  const std::string &outro = a.size() == b.size() ? b : a;
  for (size_t i = 0; i < a.size(); ++i) diferenca |= static_cast<unsigned char>(a[i] ^ outro[i]);
  return diferenca == 0;
}

std::string JsonDeErro(const std::string &mensagem) {
  return "{\"erro\": " + JsonString(mensagem) + "}\n";
}

struct Resposta {
  unsigned codigo = MHD_HTTP_OK;
  std::string tipo = "application/json";
  std::string corpo;
  std::string nomeArquivo;  // for a PDF
};

Resposta Erro(unsigned codigo, const std::string &mensagem) {
  return {codigo, "application/json", JsonDeErro(mensagem), {}};
}

// The job's messages name the request's scratch file: the client knows it as what it sent.
std::string MensagemDoTrabalho(const std::string &erros, const std::string &arquivo) {
  std::string mensagem = TrocarTodos(SemPrefixoDoPrograma(erros), arquivo, "o XML enviado");
  std::replace(mensagem.begin(), mensagem.end(), '\n', ' ');
  return mensagem;
}

std::string LerArquivo(const fs::path &caminho) {
  std::ifstream f(caminho, std::ios::binary);
  std::ostringstream texto;
  texto << f.rdbuf();
  return texto.str();
}

class Servico {
 public:
  explicit Servico(const OpcoesServico &opcoes) : opcoes_(opcoes) {}

  Resposta Pdf(const std::string &corpo) const {
    return SobreOCorpo(
        corpo,
        [](const fs::path &xml, std::FILE *out, std::FILE *err) {
          return ExportPdf((xml.parent_path() / "pdf").string(), xml.string(), out, err);
        },
        [](const fs::path &xml, const SaidaCapturada &r) {
          if (r.status != 0)
            return Erro(MHD_HTTP_UNPROCESSABLE_CONTENT, MensagemDoTrabalho(r.erros, xml.string()));
          const std::string pdf = r.saida.substr(0, r.saida.find('\n'));
          Resposta resposta{MHD_HTTP_OK, "application/pdf", LerArquivo(pdf),
                            fs::path(pdf).filename().string()};
          if (resposta.corpo.empty())
            return Erro(MHD_HTTP_INTERNAL_SERVER_ERROR, "O PDF gravado não pôde ser lido.");
          return resposta;
        });
  }

  Resposta Verificar(const std::string &corpo) const {
    return SobreOCorpo(
        corpo,
        [this](const fs::path &xml, std::FILE *out, std::FILE *err) {
          return VerificarArquivos({xml.string()}, opcoes_.certificados, true, 1, out, err);
        },
        [](const fs::path &xml, const SaidaCapturada &r) {
          if (r.saida.empty())
            return Erro(
                r.status == 2 ? MHD_HTTP_INTERNAL_SERVER_ERROR : MHD_HTTP_UNPROCESSABLE_CONTENT,
                MensagemDoTrabalho(r.erros, xml.string()));
          return Resposta{MHD_HTTP_OK,
                          "application/json",
                          TrocarTodos(r.saida, xml.string(), "requisicao.xml"),
                          {}};
        });
  }

  bool Autorizado(MHD_Connection *conexao) const {
    if (opcoes_.token.empty()) return true;
    const char *cabecalho =
        Mhd().lookupConnectionValue(conexao, MHD_HEADER_KIND, MHD_HTTP_HEADER_AUTHORIZATION);
    const std::string esperado = "Bearer " + opcoes_.token;
    return cabecalho && IguaisEmTempoConstante(cabecalho, esperado);
  }

 private:
  // The job runs on the body saved in a folder of the request's own; `responder` makes the
  // answer from what it wrote.
  template <typename Job, typename Responder>
  static Resposta SobreOCorpo(const std::string &corpo, const Job &trabalho,
                              const Responder &responder) {
    const char *tmp = std::getenv("TMPDIR");
    ScratchFolder pasta(tmp && *tmp ? tmp : "/tmp", "lumidoc-servico-");
    const fs::path xml = fs::path(pasta.caminho()) / "requisicao.xml";
    std::ofstream f(xml, std::ios::binary);
    f.write(corpo.data(), static_cast<std::streamsize>(corpo.size()));
    if (!f.flush())
      return Erro(MHD_HTTP_INTERNAL_SERVER_ERROR, "Não foi possível guardar o XML enviado.");
    f.close();
    return responder(xml, CapturarSaida([&](std::FILE *out, std::FILE *err) {
                       return trabalho(xml, out, err);
                     }));
  }

  const OpcoesServico &opcoes_;
};

// One request as it arrives: what it asks for and its body so far.
struct Pedido {
  enum class Rota { Pdf, Verificar } rota = Rota::Pdf;
  std::string corpo;
  bool grandeDemais = false;
  std::chrono::steady_clock::time_point inicio = std::chrono::steady_clock::now();
};

MHD_Result Enviar(MHD_Connection *conexao, const Resposta &r, const char *metodo, const char *url,
                  std::chrono::steady_clock::time_point inicio) {
  MHD_Response *resposta = Mhd().createResponseFromBuffer(
      r.corpo.size(), const_cast<char *>(r.corpo.data()), MHD_RESPMEM_MUST_COPY);
  if (!resposta) return MHD_NO;
  Mhd().addResponseHeader(resposta, MHD_HTTP_HEADER_CONTENT_TYPE, r.tipo.c_str());
  if (!r.nomeArquivo.empty())
    Mhd().addResponseHeader(resposta, "Content-Disposition",
                            ("attachment; filename=\"" + r.nomeArquivo + "\"").c_str());
  const MHD_Result ok = Mhd().queueResponse(conexao, r.codigo, resposta);
  Mhd().destroyResponse(resposta);
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count();
  std::fprintf(stderr, "lumidoc: %s %s %u %zu bytes %.1f ms\n", metodo, url, r.codigo,
               r.corpo.size(), ms);
  return ok;
}

MHD_Result AoPedir(void *contexto, MHD_Connection *conexao, const char *url, const char *metodo,
                   const char *, const char *dados, size_t *tamanhoDados, void **estado) {
  const Servico &servico = *static_cast<const Servico *>(contexto);
  auto *pedido = static_cast<Pedido *>(*estado);
  if (!pedido) {
    const auto inicio = std::chrono::steady_clock::now();
    const std::string caminho = url;
    const bool post = !std::strcmp(metodo, MHD_HTTP_METHOD_POST);
    if (caminho == "/saude") {
      if (std::strcmp(metodo, MHD_HTTP_METHOD_GET))
        return Enviar(conexao, Erro(MHD_HTTP_METHOD_NOT_ALLOWED, "Use GET em /saude."), metodo, url,
                      inicio);
      return Enviar(conexao, {MHD_HTTP_OK, "application/json", "{\"status\": \"ok\"}\n", {}},
                    metodo, url, inicio);
    }
    if (caminho != "/pdf" && caminho != "/verificar")
      return Enviar(conexao,
                    Erro(MHD_HTTP_NOT_FOUND,
                         "Caminho desconhecido: use POST /pdf, POST /verificar ou GET /saude."),
                    metodo, url, inicio);
    if (!post)
      return Enviar(conexao, Erro(MHD_HTTP_METHOD_NOT_ALLOWED, "Use POST com o XML no corpo."),
                    metodo, url, inicio);
    if (!servico.Autorizado(conexao))
      return Enviar(conexao, Erro(MHD_HTTP_UNAUTHORIZED, "Token ausente ou inválido."), metodo, url,
                    inicio);
    const char *comprimento =
        Mhd().lookupConnectionValue(conexao, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_LENGTH);
    if (comprimento && std::strtoull(comprimento, nullptr, 10) > kMaximoCorpo)
      return Enviar(conexao, Erro(MHD_HTTP_CONTENT_TOO_LARGE, "O XML enviado passa de 32 MB."),
                    metodo, url, inicio);
    pedido = new Pedido;
    pedido->rota = caminho == "/pdf" ? Pedido::Rota::Pdf : Pedido::Rota::Verificar;
    pedido->inicio = inicio;
    *estado = pedido;
    return MHD_YES;
  }
  if (*tamanhoDados > 0) {
    if (pedido->corpo.size() + *tamanhoDados > kMaximoCorpo) {
      pedido->grandeDemais = true;
      pedido->corpo.clear();
    } else if (!pedido->grandeDemais) {
      pedido->corpo.append(dados, *tamanhoDados);
    }
    *tamanhoDados = 0;
    return MHD_YES;
  }
  if (pedido->grandeDemais)
    return Enviar(conexao, Erro(MHD_HTTP_CONTENT_TOO_LARGE, "O XML enviado passa de 32 MB."),
                  metodo, url, pedido->inicio);
  if (pedido->corpo.empty())
    return Enviar(conexao,
                  Erro(MHD_HTTP_BAD_REQUEST, "O corpo da requisição está vazio: envie o XML."),
                  metodo, url, pedido->inicio);
  Resposta resposta;
  {
    AdiarParada adiar;  // a request that has begun is answered
    try {
      resposta = pedido->rota == Pedido::Rota::Pdf ? servico.Pdf(pedido->corpo)
                                                   : servico.Verificar(pedido->corpo);
    } catch (const std::exception &e) {
      resposta = Erro(MHD_HTTP_INTERNAL_SERVER_ERROR, e.what());
    }
  }
  return Enviar(conexao, resposta, metodo, url, pedido->inicio);
}

void OnFinished(void *, MHD_Connection *, void **estado, MHD_RequestTerminationCode) {
  delete static_cast<Pedido *>(*estado);
  *estado = nullptr;
}

int Trabalhar(const OpcoesServico &opcoes, int escuta) {
  signal(SIGPIPE, SIG_IGN);
  Servico servico(opcoes);
  MHD_Daemon *daemon = Mhd().startDaemon(
      MHD_USE_ERROR_LOG, 0, nullptr, nullptr, &AoPedir, &servico, MHD_OPTION_LISTEN_SOCKET, escuta,
      MHD_OPTION_CONNECTION_LIMIT, kConexoesPorProcesso, MHD_OPTION_CONNECTION_TIMEOUT,
      kSegundosOcioso, MHD_OPTION_CONNECTION_MEMORY_LIMIT, static_cast<size_t>(64 * 1024),
      MHD_OPTION_NOTIFY_COMPLETED, &OnFinished, nullptr, MHD_OPTION_END);
  if (!daemon) {
    std::fprintf(stderr, "lumidoc: não foi possível iniciar o serviço.\n");
    return 1;
  }
  while (!PedidoParaParar()) Mhd().runWait(daemon, 500);
  Mhd().stopDaemon(daemon);
  return 0;
}

}  // namespace

std::string LerToken(const std::string &arquivo) {
  std::ifstream f(arquivo, std::ios::binary);
  if (!f) throw std::runtime_error("Não foi possível ler o token de " + arquivo + ".");
  std::string linha;
  char c;
  while (linha.size() < 4096 && f.get(c) && c != '\n') linha += c;
  const size_t inicio = linha.find_first_not_of(" \t\r");
  const size_t fim = linha.find_last_not_of(" \t\r");
  if (inicio == std::string::npos)
    throw std::runtime_error("O arquivo de token " + arquivo + " está vazio.");
  return linha.substr(inicio, fim - inicio + 1);
}

int Servir(const OpcoesServico &opcoes, std::FILE *err) {
  Endereco endereco;
  try {
    endereco = LerEndereco(opcoes.endereco);
  } catch (const std::exception &) {
    std::fprintf(err,
                 "lumidoc: endereço inválido para --servir: %s (use PORTA, IP:PORTA ou "
                 "[IPv6]:PORTA)\n",
                 opcoes.endereco.c_str());
    return 2;
  }
  if (!endereco.loopback && opcoes.token.empty()) {
    std::fprintf(err,
                 "lumidoc: o serviço só atende fora do endereço local (127.0.0.1) com um token: "
                 "use --token ARQUIVO ou a configuração [Servico] Token=.\n");
    return 2;
  }
  try {
    Mhd();  // once here, not in every worker
  } catch (const std::exception &e) {
    std::fprintf(err, "lumidoc: %s\n", e.what());
    return 1;
  }
  const int escuta = Escutar(endereco);
  if (escuta < 0) {
    std::fprintf(err, "lumidoc: não foi possível atender em %s: %s.\n", opcoes.endereco.c_str(),
                 DescricaoDoErro(errno).c_str());
    return 1;
  }
  std::fprintf(err, "lumidoc: atendendo em http://%s com %d processo(s); Ctrl-C para parar.\n",
               opcoes.endereco.c_str(), opcoes.trabalhos);
  std::fflush(err);
  const int status = Supervisionar(
      opcoes.trabalhos, [&] { return Trabalhar(opcoes, escuta); }, {}, err);
  close(escuta);
  return status;
}

}  // namespace lumidoc::viewer
