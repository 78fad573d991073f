/* Named fields from C: the codes of a Sicredi boleto, then it and a Bradesco one in one PDF.
 * Usage: boleto_pdf ARQUIVO.pdf */
#include <quorvel.h>
#include <stdio.h>

int main(int argc, char **argv) {
  QuorvelBoleto b[2] = {{0}};
  QuorvelBoletoGerado g;
  if (argc != 2) {
    fprintf(stderr, "uso: %s ARQUIVO.pdf\n", argv[0]);
    return 2;
  }
  b[0].Banco = "748";
  b[0].Agencia = "0165";
  b[0].Posto = "02";
  b[0].CodigoBeneficiario = "00623";
  b[0].NossoNumero = "25200004";
  b[0].Vencimento = 45853.0; /* 15/07/2025 */
  b[0].Valor = 1234500;      /* R$ 123,45 */
  b[0].BeneficiarioNome = "Empresa Exemplo Ltda";
  b[0].PagadorNome = "Fulano de Tal";
  b[1] = b[0];
  b[1].Banco = "237";
  b[1].Agencia = "1234-5";
  b[1].Conta = "0012345-6";
  b[1].Carteira = "09";
  b[1].Posto = NULL;
  b[1].CodigoBeneficiario = NULL;
  b[1].NossoNumero = "00000012345";
  if (quorvel_boleto(&b[0], &g) != QUORVEL_OK) {
    fprintf(stderr, "recusado: %s\n", quorvel_last_error());
    return 1;
  }
  printf("Código de barras: %s\nNosso número: %s\n", g.Resultado.item[QUORVEL_CODIGO_BARRAS],
         g.NossoNumero);
  if (quorvel_boleto_pdf(b, 2, argv[1], 0) != QUORVEL_OK) {
    fprintf(stderr, "PDF recusado: %s\n", quorvel_last_error());
    return 1;
  }
  printf("PDF: %s\n", argv[1]);
  return 0;
}
