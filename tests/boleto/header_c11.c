/* quorvel.h alone, as C11 with every warning an error: nothing else may be needed. */
#include <quorvel.h>

int quorvel_header_c11_compila(void);
int quorvel_header_c11_compila(void) { return (int)sizeof(TResultArray) + QUORVEL_OK; }
