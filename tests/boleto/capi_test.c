/* A host written in C: calls libquorvel through quorvel.h only, as an application would.
 * Built with strict C flags (C99, -Wpedantic -Werror, ...), so it also proves that the public
 * header compiles on its own as C. */
#include <quorvel.h>
#include <stdio.h>
#include <string.h>

static int falhas = 0;

static void confere(int ok, const char *o_que, int linha) {
  if (!ok) {
    ++falhas;
    fprintf(stderr, "capi_test.c:%d: falhou: %s\n", linha, o_que);
  }
}
#define CONFERE(x) confere((x) ? 1 : 0, #x, __LINE__)
#define IGUAL(a, b) confere(strcmp((a), (b)) == 0, #a " == " #b, __LINE__)

int main(void) {
  TResultArray r;
  TResultArray copia;
  int i;

  /* The worked Bradesco example. */
  CONFERE(GerarBoleto("237", "1234-5", "0012345-6", "09", "00000012345", "", 43966.0, 1507500,
                      &r) == QUORVEL_OK);
  IGUAL(r.item[QUORVEL_CODIGO_BARRAS], "23791825600000150751234090000001234500123450");
  IGUAL(r.item[QUORVEL_LINHA_DIGITAVEL], "23791.23405 90000.001231 45001.234504 1 82560000015075");
  IGUAL(r.item[QUORVEL_DIG_NOSSO_NUM], "8");
  IGUAL(r.item[QUORVEL_DIG_BANCO], "2");
  IGUAL(r.item[QUORVEL_DIG_AGENCIA], "5");
  IGUAL(r.item[QUORVEL_DIG_COD_BARRAS], "1");

  /* The same structure reused: a boleto without due date of bank 033. */
  CONFERE(GerarBoleto("033", "1234", "", "101", "12345678", "1234567", 0.0, 0, &r) == QUORVEL_OK);
  IGUAL(r.item[QUORVEL_CODIGO_BARRAS], "03394000000000000009123456700000123456780101");
  CONFERE(strlen(r.item[QUORVEL_LINHA_DIGITAVEL]) == 54);

  /* A failure leaves the structure as it was and leaves a message. */
  memcpy(&copia, &r, sizeof r);
  CONFERE(GerarBoleto("237", "1234", "0012345-6", "9", "00000012345", "", 43966.0, 100, &r) ==
          QUORVEL_ERRO_BOLETO);
  CONFERE(memcmp(&copia, &r, sizeof r) == 0);
  IGUAL(quorvel_last_error(), "Banco 237: a carteira deve ter 2 dígitos, mas '9' tem 1 caractere.");
  CONFERE(GerarBoleto("237", "1234", "0012345-6", "09", "00000012345", "", 43966.0, 100, NULL) ==
          QUORVEL_ERRO_ARGUMENTO);

  /* No Brivent.ini (the test points BRIVENT_INI at no file): the connection fails with the
     message naming the file, the host goes on, and the window and bank 104 refuse without a
     connection. */
  CONFERE(Conectar_quorvel("BRIVENT") == QUORVEL_ERRO_CONFIGURACAO);
  CONFERE(strstr(quorvel_last_error(), "/nonexistent/Brivent.ini não encontrado") != NULL);
  CONFERE(Vendedor() == QUORVEL_ERRO_BANCO_DE_DADOS);
  IGUAL(quorvel_last_error(),
        "Banco de dados não conectado: chame Conectar_quorvel antes de Vendedor.");

  /* Each text fits its 64 bytes with its NUL. */
  for (i = 0; i < 6; ++i) CONFERE(memchr(r.item[i], '\0', sizeof r.item[i]) != NULL);

  IGUAL(quorvel_version(), QUORVEL_VERSION_STRING);

  if (falhas != 0) fprintf(stderr, "capi_test.c: %d verificações falharam\n", falhas);
  return falhas == 0 ? 0 : 1;
}
