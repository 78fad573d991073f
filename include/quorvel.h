/*
 * quorvel: boleto codes (bar code, digitable line and check digits) for the banks 001, 003,
 * 033, 104, 237, 341 and 422, with a plain C interface usable from any language with a C FFI.
 *
 * Contract of every function below:
 *   - texts are NUL-terminated UTF-8; a NULL text argument reads as the empty text;
 *   - the library keeps no pointer to any argument after the call returns;
 *   - nothing returned needs to be freed: results go into caller-provided memory, and the
 *     only pointers the library returns (quorvel_last_error, quorvel_version) point at memory
 *     the library owns;
 *   - the result is QUORVEL_OK (0) on success and one of the non-zero QUORVEL_ERRO_* codes on
 *     failure; the failure's Portuguese message is then available from quorvel_last_error on
 *     the same thread. No C++ exception ever leaves the library.
 *
 * This header compiles on its own as C99 or later and as C++.
 */
#ifndef QUORVEL_H
#define QUORVEL_H

#include <stdint.h>

/* Compile-time version; quorvel_version() gives the version of the library actually loaded. */
#define QUORVEL_VERSION_MAJOR 0
#define QUORVEL_VERSION_MINOR 1
#define QUORVEL_VERSION_PATCH 0
#define QUORVEL_VERSION_STRING "0.1.0"

#if defined(_WIN32) || defined(__CYGWIN__)
#if defined(QUORVEL_BUILDING)
#define QUORVEL_API __declspec(dllexport)
#else
#define QUORVEL_API __declspec(dllimport)
#endif
#elif defined(__GNUC__) && __GNUC__ >= 4
#define QUORVEL_API __attribute__((visibility("default")))
#else
#define QUORVEL_API
#endif

/* Status codes: every function returns QUORVEL_OK or one of the others. */
#define QUORVEL_OK 0
/* A required pointer argument is NULL. */
#define QUORVEL_ERRO_ARGUMENTO 1
/* A character that must be a digit is not one ("'x' is not a valid integer value"). */
#define QUORVEL_ERRO_CONVERSAO 2
/* A width, the amount, the due date or a given check digit does not fit the bank's layout. */
#define QUORVEL_ERRO_BOLETO 3
/* No database is connected, or the database failed. */
#define QUORVEL_ERRO_BANCO_DE_DADOS 4
/* The function cannot run here (the salesperson window without a display). */
#define QUORVEL_ERRO_INDISPONIVEL 5
/* The configuration of the alias in Brivent.ini is missing or cannot be used. */
#define QUORVEL_ERRO_CONFIGURACAO 6
/* Out of memory, or an unexpected failure. */
#define QUORVEL_ERRO_INTERNO 99

/* Indexes of the six results of GerarBoleto, in their order. */
#define QUORVEL_CODIGO_BARRAS 0   /* the bar code: 44 digits */
#define QUORVEL_LINHA_DIGITAVEL 1 /* the digitable line: 54 characters (47 digits) */
#define QUORVEL_DIG_NOSSO_NUM 2   /* check digit of the nosso número ("" for some layouts) */
#define QUORVEL_DIG_BANCO 3       /* check digit of the bank code */
#define QUORVEL_DIG_AGENCIA 4     /* check digit of the agency */
#define QUORVEL_DIG_COD_BARRAS 5  /* general check digit of the bar code */

/* The six results of GerarBoleto, each a NUL-terminated UTF-8 text. The caller owns it (on
 * the stack, in a struct, anywhere) and may reuse it for any number of calls. */
typedef struct TResultArray {
  char item[6][64];
} TResultArray;

#ifdef __cplusplus
extern "C" {
#endif

/*
 * Connects the library to the billing database under the alias `Conexao`, a section of
 * "Brivent.ini" (/etc/Brivent.ini, or the file that the environment variable BRIVENT_INI
 * names). Keys: "Usuário", "Servidor", "BD", "Senha" (encoded) and, optionally, "Driver":
 * absent or "FreeTDS" for SQL Server through unixODBC and FreeTDS, another ODBC driver name,
 * or "SQLite" for the SQLite file named by "BD".
 * Every problem is shown to the user in a box captioned "Mensagem do sistema" (standard error
 * when there is no display); after the last box the host's Qt application, if it has one, is
 * asked to quit (its event loop ends when it next runs). The call then returns
 * QUORVEL_ERRO_CONFIGURACAO or QUORVEL_ERRO_BANCO_DE_DADOS, with all the messages in
 * quorvel_last_error (never the password). Brivent.ini must be a regular file of at most
 * 1 MB; a missing one gives one message naming the path looked for. FreeTDS cannot receive a
 * "}" as typed: a value of the alias holding one is refused (QUORVEL_ERRO_CONFIGURACAO).
 * Each successful call makes a new connection current and releases the earlier one; a failed
 * call leaves the earlier connection current. It may be called from any thread, by several
 * at once: the calls run one at a time and the last one that connects is current. Vendedor
 * and GerarBoleto for bank 104 must then run on the thread of that call (the one with the
 * host's Qt event loop, if any); from another thread they fail with
 * QUORVEL_ERRO_BANCO_DE_DADOS. The library creates its own Qt application object when the
 * host has none, on the first connecting thread.
 */
QUORVEL_API int Conectar_quorvel(const char *Conexao);

/*
 * Shows the salesperson window "Vendedores" modally and returns when the user closes it: the
 * salespeople (table VENDEDOR) of the current connection, re-read on every call, edited in
 * place (a row is written when the user leaves it; Insert adds one; Esc undoes).
 * QUORVEL_ERRO_BANCO_DE_DADOS before any successful Conectar_quorvel or when the table cannot
 * be read; QUORVEL_ERRO_INDISPONIVEL without a display.
 */
QUORVEL_API int Vendedor(void);

/*
 * Computes the codes of one boleto and writes its six results into *Resultado.
 *   BcoCedente ... Convenio: texts as described for each bank (read only during the call);
 *   DataVenc: due date as a day count since 1899-12-30 (0: no due date, factor "0000");
 *   ValorDoc: the amount times 10,000 (0 to 99,999,999.99 after rounding to cents);
 *   Resultado: caller-owned memory, must not be NULL. On failure it is left unchanged.
 * Bank "104" reads the beneficiary code of the account (CONTA_FIN.ContaFinIdentCob) through
 * the current connection and fails with QUORVEL_ERRO_BANCO_DE_DADOS while none is connected
 * or when called from another thread than Conectar_quorvel's; every other bank needs no
 * database and may be called from any thread at once. A bank other than the seven fails with
 * QUORVEL_ERRO_BOLETO.
 */
QUORVEL_API int GerarBoleto(const char *BcoCedente, const char *AgCedente, const char *ContaCedente,
                            const char *Carteira, const char *NossoNum, const char *Convenio,
                            double DataVenc, int64_t ValorDoc, TResultArray *Resultado);

/*
 * The Portuguese message (UTF-8) of the last failed call on the calling thread, "" when none
 * has failed there. A success does not clear it. The pointer is owned by the library, stays
 * valid for the life of the thread, and its text changes only when a later call on the same
 * thread fails: copy it before the next call if you need to keep it. Never NULL.
 */
QUORVEL_API const char *quorvel_last_error(void);

/* The run-time version, e.g. "0.1.0": a static text owned by the library. Never NULL. */
QUORVEL_API const char *quorvel_version(void);

#ifdef __cplusplus
}
#endif

#endif /* QUORVEL_H */
