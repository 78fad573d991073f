/* Calls libquorvel from C: the codes of one boleto, and what a refused one looks like.
 * Build: cc exemplo.c $(pkg-config --cflags --libs quorvel) -o exemplo */
#include <quorvel.h>
#include <stdio.h>

int main(void) {
  TResultArray r; /* caller-owned; nothing to free */
  /* Bradesco, agency 1234-5, account 0012345-6, carteira 09, nosso número 00000012345,
   * due 15/05/2020 (day 43966 since 30/12/1899), R$ 150,75 (times 10,000). */
  if (GerarBoleto("237", "1234-5", "0012345-6", "09", "00000012345", "", 43966.0, 1507500, &r) !=
      QUORVEL_OK) {
    fprintf(stderr, "erro: %s\n", quorvel_last_error());
    return 1;
  }
  printf("Código de barras: %s\n", r.item[QUORVEL_CODIGO_BARRAS]);
  printf("Linha digitável:  %s\n", r.item[QUORVEL_LINHA_DIGITAVEL]);
  printf("Dígitos: nosso número %s, banco %s, agência %s, código de barras %s\n",
         r.item[QUORVEL_DIG_NOSSO_NUM], r.item[QUORVEL_DIG_BANCO], r.item[QUORVEL_DIG_AGENCIA],
         r.item[QUORVEL_DIG_COD_BARRAS]);

  /* A carteira of one digit: refused with a status code and a message. */
  if (GerarBoleto("237", "1234-5", "0012345-6", "9", "00000012345", "", 43966.0, 1507500, &r) !=
      QUORVEL_OK)
    printf("Recusado: %s\n", quorvel_last_error());
  printf("quorvel %s\n", quorvel_version());
  return 0;
}
