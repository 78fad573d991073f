// The stored design of the data module TDM as plain data: what each query, the stored
// procedure and the in-memory boleto data set declare. Constant tables, safe on any thread.
#pragma once

#include <span>

namespace quorvel {

enum class FieldKind { Texto, Inteiro32, Inteiro16, DataHora, Data, Decimal, Float, Memo };
enum class ComponentKind { Consulta, Procedimento, Memoria };
enum class CursorMode { Padrao, Estatico };
enum class LockMode { Padrao, SomenteLeitura, OtimistaEmLote };

// One entry of a parameter list (a name may appear more than once: one entry per occurrence).
struct DeclaredParameter {
  const char *Nome;
  FieldKind Tipo;
  int Tamanho;  // characters of a text or memo; 0 otherwise
  int Precisao;
  int Escala;
  bool AceitaNulo;
  bool Retorno;  // the stored procedure's return value
};

struct DeclaredField {
  const char *Nome;
  FieldKind Tipo;
  int Tamanho;
  int Precisao;
  int Escala;
  bool SomenteLeitura;  // a computed column
  const char *Formato;  // display format, or null
};

struct DeclaredComponent {
  const char *Nome;
  ComponentKind Tipo;
  const char *Procedimento;  // stored procedure name, or null
  std::span<const char *const> Linhas;
  std::span<const DeclaredParameter> Parametros;
  std::span<const DeclaredField> Campos;
  CursorMode Cursor;
  LockMode Bloqueio;
  const char *FonteDeDados;  // the data source that feeds controls from it, or null
};

// Every component of the stored design, in its order.
std::span<const DeclaredComponent> ComponentesDeclarados();

}  // namespace quorvel
