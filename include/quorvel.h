/*
 * quorvel: boleto codes (bar code, digitable line and check digits) and printed boletos (PDF,
 * one per A4 page or as a carnê, with the Pix QR code of a "boleto híbrido"), with a plain C
 * interface usable from any language with a C FFI. GerarBoleto takes the banks 001, 003, 033,
 * 104, 237, 341 and 422 in its positional form; quorvel_boleto takes those and 004, 041, 070,
 * 077, 084, 085, 133, 136, 336, 748 and 756 by named fields.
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

#include <stddef.h>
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

/*
 * One boleto by named fields. Set every member you do not use to zero (NULL texts, 0 numbers):
 * `QuorvelBoleto b = {0};` in C. Texts are NUL-terminated UTF-8; NULL reads as "" (not given).
 *
 * What each bank reads ("-" between a number and its digit is optional; a nosso número given
 * with its digit has that digit checked):
 *   001, 003, 033, 104, 237, 341, 422  as GerarBoleto (Conta = ContaCedente, CodigoBeneficiario
 *        = Convenio); 104 takes its 7-digit beneficiary code from CodigoBeneficiario, and reads
 *        it from the database only when that is empty. 341 carteiras 126, 131, 145, 146, 150
 *        and 168 check the DAC over carteira and nosso número only.
 *   756 Sicoob: Agencia = cooperativa (4), Carteira (1, default "1"), Modalidade (2, default
 *        "01"), CodigoBeneficiario = código do cliente (up to 7), NossoNumero (up to 7),
 *        Parcela (up to 3, default "001").
 *   748 Sicredi: Agencia = cooperativa (4), Posto (2), CodigoBeneficiario (5), Modalidade =
 *        tipo de cobrança ("1"; "3", sem registro, is refused), Carteira ("1"), NossoNumero =
 *        ano (2) + byte (1, "1" to "9") + sequência (5), with or without its digit.
 *   041 Banrisul: Agencia (4), CodigoBeneficiario (7), NossoNumero (8, or 10 with its NC),
 *        Modalidade = produto ("2" cobrança direta, default, or "1").
 *   136 Unicred: Agencia (4), Conta with its digit (up to 10), NossoNumero (up to 10).
 *   085 Ailos: CodigoBeneficiario = convênio (up to 6), Conta with its digit (up to 8),
 *        NossoNumero = sequência (up to 9) or the 17 digits, Carteira (2, default "01").
 *   004 Banco do Nordeste: Agencia (4), Conta with its digit (up to 8), NossoNumero (up to 7),
 *        Carteira (2).
 *   070 BRB: Agencia (3), Conta with its digit (up to 7), Carteira (1), NossoNumero (up to 6).
 *   077 Inter: Agencia (4, default "0001"), Carteira (3), CodigoBeneficiario = operação (up to
 *        7), NossoNumero (11, as the bank returned it, digit included).
 *   084 Uniprime, 133 Cresol: as 237 (Agencia, Conta, Carteira "09", NossoNumero of 11).
 *   336 C6: CodigoBeneficiario = código do cliente (12), NossoNumero (up to 10), Carteira (2;
 *        10, 30 and 60 are refused).
 * The printing fields only fill the printed boleto (quorvel_boleto_pdf).
 */
typedef struct QuorvelBoleto {
  /* The codes. */
  const char *Banco;
  const char *Agencia;
  const char *Conta;
  const char *Carteira;
  const char *Modalidade;
  const char *CodigoBeneficiario;
  const char *Posto;
  const char *NossoNumero;
  const char *Parcela;
  double Vencimento; /* day count since 1899-12-30; 0: no due date */
  int64_t Valor;     /* the amount times 10,000 */
  /* The printed boleto. */
  const char *NumeroDocumento;
  const char *EspecieDocumento; /* "DM", "DS", ... */
  const char *Aceite;           /* "N" or "S" */
  double DataDocumento;         /* 0: blank */
  double DataProcessamento;     /* 0: blank */
  const char *LocalPagamento;   /* NULL: "Pagável em qualquer banco" */
  const char *Instrucoes;       /* line breaks as "\n" */
  const char *BeneficiarioNome;
  const char *BeneficiarioDocumento; /* CNPJ or CPF */
  const char *BeneficiarioEndereco;
  const char *PagadorNome;
  const char *PagadorDocumento;
  const char *PagadorEndereco;
  const char *PagadorCepCidadeUF;
  const char *SacadorAvalista; /* name and CPF/CNPJ */
  const char *UsoBanco;
  const char *Quantidade;
  int64_t Desconto, Deducoes, Multa, Acrescimos; /* times 10,000; 0: blank */
  /* The "Pix copia e cola" text the bank returned at registration (NULL: no Pix): its EMV
   * structure and CRC (field 63) are checked, and its QR code is printed beside the bar code. */
  const char *Pix;
} QuorvelBoleto;

/* The result of quorvel_boleto: GerarBoleto's six results and the nosso número as the boleto
 * prints it, with its digit ("09/00000012345-8", "126/12345678-5"). */
typedef struct QuorvelBoletoGerado {
  TResultArray Resultado;
  char NossoNumero[64];
} QuorvelBoletoGerado;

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
 * The codes of one boleto by named fields (QuorvelBoleto above) into *Gerado, which is left
 * unchanged on failure. Both pointers must not be NULL. Status codes and threads as GerarBoleto
 * (only bank 104 with an empty CodigoBeneficiario needs the database). A Pix text is checked
 * too (QUORVEL_ERRO_BOLETO with the reason when its structure or CRC is wrong).
 */
QUORVEL_API int quorvel_boleto(const QuorvelBoleto *Boleto, QuorvelBoletoGerado *Gerado);

/*
 * Checks a "Pix copia e cola" text: its EMV fields (id, two-digit length, value), the payload
 * format "01", the Pix merchant account (field 26 with "br.gov.bcb.pix"), currency 986, country
 * "BR", and field 63 last with the CRC-16/CCITT-FALSE of everything before its value written as
 * four upper-case hex digits. QUORVEL_OK, or QUORVEL_ERRO_BOLETO with the reason.
 */
QUORVEL_API int quorvel_pix_verificar(const char *Pix);

/*
 * Writes the printed boletos (recibo do pagador and ficha de compensação in the FEBRABAN
 * layout, with the Interleaved 2 of 5 bar code and, for a boleto with Pix, its QR code) of
 * `Quantidade` boletos into the PDF file `Arquivo`: one per A4 page, or three per page with
 * `Carne` non-zero. Every boleto is checked first; nothing is written when one fails (the
 * message names it by its position, from 1). The template is Boleto.fr3 from the folder
 * QUORVEL_MODELOS names, else beside the library (a build tree), else
 * <prefix>/share/quorvel. Needs a Qt GUI application object: the library makes one (on the
 * offscreen platform when there is no display) when the host has none; call it from the thread
 * of the host's Qt application, if it has one. QUORVEL_ERRO_INDISPONIVEL when the template
 * cannot be found or the PDF cannot be written.
 */
QUORVEL_API int quorvel_boleto_pdf(const QuorvelBoleto *Boletos, size_t Quantidade,
                                   const char *Arquivo, int Carne);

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
