// What a file holds when it is not a document the DANFE or the DACTE prints, the events it
// holds, and the documents beside it: the issuer of an event's document for the DACCe, and the
// registered cancellations and EPECs of a document that sit in another file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "DacceFR.h"
#include "LmdCTe.h"
#include "LmdNFe.h"
#include "ViewerStartup.h"
#include "dfeEventoDFe.h"

namespace lumidoc::viewer {

// Documento: documents of a side that prints them (EscolherLado's side).
enum class ConteudoArquivo { Documento, Evento, Outro };

// What a file holds, read and parsed once. `mensagem`, for Outro, names the file and says what
// it holds ("o arquivo não é um XML", "o arquivo contém um MDF-e, que este programa não
// imprime", "o XML não contém NF-e, CT-e nem evento"...); `aberto` is the parsed file and its
// side for the others.
struct Classificacao {
  ConteudoArquivo conteudo = ConteudoArquivo::Outro;
  std::string mensagem;
  ArquivoAberto aberto;
};
// Raises what AbrirArquivo raises: a file that cannot be read, is too large or malformed.
Classificacao ClassificarArquivo(const std::string &caminho);
// What a parsed file holds (its side already chosen in `aberto`); `raiz` names the file's first
// element, for the files that hold no document.
Classificacao ClassificarArquivo(ArquivoAberto aberto, const std::string &raiz);

// The files of the same run, which the search for an event's document and for a document's
// events looks at besides the ones in the file's own folder (see ArquivosAoLado).
void DefinirArquivosDaExecucao(std::vector<std::string> caminhos);

// The files that may hold what belongs to the document or event of access key `chave` read from
// `caminho`: the other files of the same run (every one when the run has at most
// kMaximoArquivosDaExecucao, else those whose name holds the key) and the .xml files of
// caminho's folder whose name holds the key (at most kMaximoAoLado of them).
inline constexpr std::size_t kMaximoArquivosDaExecucao = 64;
inline constexpr std::size_t kMaximoAoLado = 64;
std::vector<std::string> ArquivosAoLado(const std::string &caminho, const std::string &chave);

// The registered cancellation (110111, the NFC-e's 110112) and EPEC of each document of the
// list that its own file did not hold, from the files beside it.
void AplicarEventosAoLado(TNotasFiscais &notas, const std::string &caminho);
void AplicarEventosAoLado(TConhecimentos &conhecimentos, const std::string &caminho);

// The registered cancellation of the document of access key `chave` (an NF-e or NFC-e, or with
// `cte` a CT-e or CT-e OS) in the files beside `caminho` (ArquivosAoLado); not Registrado() when
// none.
TEventoRegistrado CancelamentoAoLado(const std::string &caminho, const std::string &chave,
                                     bool cte);

// The events of the file, with their documents' issuers found beside them. Raises a Portuguese
// error naming the file when it holds none.
struct EventosDoArquivo {
  std::vector<TEventoDFe> eventos;
  std::vector<std::string> avisos;
  std::vector<EmitenteDoEvento> emitentes;  // one per event
  std::vector<bool> conhecidos;             // whether emitentes[i] was found
  // Why the event's signature, which it carries, does not hold ("" when it holds or is absent);
  // such an event counts as not registered and prints with this mark.
  std::vector<std::string> marcas;
  const EmitenteDoEvento *Emitente(const TEventoDFe &evento) const;
  std::string Marca(const TEventoDFe &evento) const;
};
EventosDoArquivo LerEventosDoArquivo(const ParsedFile &arquivo);

// The DACCe component as the viewer configures it (template, system line).
void ConfigurarDacce(TDacceFR &dacce);

}  // namespace lumidoc::viewer
