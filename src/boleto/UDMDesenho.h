// The stored design of the data module TDM as plain data: what each query, the stored
// procedure and the in-memory boleto data set declare. Constant tables, safe on any thread.
#pragma once

#include <span>

namespace quorvel {

enum class TTipoCampo { Texto, Inteiro32, Inteiro16, DataHora, Data, Decimal, Float, Memo };
enum class TTipoComponente { Consulta, Procedimento, Memoria };
enum class TCursor { Padrao, Estatico };
enum class TBloqueio { Padrao, SomenteLeitura, OtimistaEmLote };

// One entry of a parameter list (a name may appear more than once: one entry per occurrence).
struct TParametroDeclarado {
  const char *Nome;
  TTipoCampo Tipo;
  int Tamanho;  // characters of a text or memo; 0 otherwise
  int Precisao;
  int Escala;
  bool AceitaNulo;
  bool Retorno;  // the stored procedure's return value
};

struct TCampoDeclarado {
  const char *Nome;
  TTipoCampo Tipo;
  int Tamanho;
  int Precisao;
  int Escala;
  bool SomenteLeitura;  // a computed column
  const char *Formato;  // display format, or null
};

struct TComponenteDeclarado {
  const char *Nome;
  TTipoComponente Tipo;
  const char *Procedimento;  // stored procedure name, or null
  std::span<const char *const> Linhas;
  std::span<const TParametroDeclarado> Parametros;
  std::span<const TCampoDeclarado> Campos;
  TCursor Cursor;
  TBloqueio Bloqueio;
  const char *FonteDeDados;  // the data source that feeds controls from it, or null
};

// Every component of the stored design, in its order.
std::span<const TComponenteDeclarado> ComponentesDeclarados();

}  // namespace quorvel
