// How the library speaks to the user: `mensagem` shows a box captioned "Mensagem do sistema"
// (a Qt message box when the host has a display, standard error otherwise), `SolicitarFim`
// asks the host to end, and `GarantirAplicacao` gives the library a Qt application object when
// the host has none. Call them on the host's user-interface thread.
#pragma once

#include <functional>
#include <string>
#include <string_view>

class QApplication;

namespace quorvel {

inline constexpr const char *kTituloMensagem = "Mensagem do sistema";

// Shows `strTexto` and returns when the user has closed the box. A carriage return in the
// text breaks the line.
void mensagem(const std::string &strTexto);

// Sends every later message to `saida` instead of a box or standard error (null: back to the
// default). For hosts that show the messages themselves, and for tests.
void DefinirSaidaMensagens(std::function<void(const std::string &)> saida);

// Asks the host to end: when a Qt application object other than the library's own exists, a
// quit is posted to it, so that its event loop ends when it next reads its queue. Without one
// there is nothing to end; the caller's status code carries the failure.
// Call it after the last box of the call: the quit is read by the next event loop that runs
// (a later box's included).
void SolicitarFim();

// A Qt application object for the library when the host created none: a QApplication when a
// display can be used (DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM set), else a
// QGuiApplication on the offscreen platform (fonts for the printed boletos, no windows). Never
// deleted: Qt must outlive every window and connection.
void GarantirAplicacao();

// With the library's own application object no event loop runs between the host's calls, so
// a closed window or box would stay drawn on screen (empty) until the next call: this hands
// the close to the window system at once. Nothing with a host's own application.
void AtualizarTela();

// The QApplication that windows need (made by GarantirAplicacao when the host has none);
// UnavailableError with the reason when there is no display to show a window on.
QApplication &AplicacaoComJanelas();

// Whether messages appear in a box (a QApplication on a real display) rather than on
// standard error.
bool TemTela();

}  // namespace quorvel
