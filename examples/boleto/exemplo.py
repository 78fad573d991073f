#!/usr/bin/env python3
"""Calls libquorvel from Python through ctypes: the codes of one boleto, and a refused one.

Usage: python3 exemplo.py [path/to/libquorvel.so]
(without a path: $QUORVEL_LIB, or the library the system's loader finds)."""
import ctypes
import ctypes.util
import os
import sys


class TResultArray(ctypes.Structure):
    _fields_ = [("item", (ctypes.c_char * 64) * 6)]  # six NUL-terminated UTF-8 texts


def carregar(caminho=None):
    caminho = caminho or os.environ.get("QUORVEL_LIB") or ctypes.util.find_library("quorvel")
    if not caminho:
        sys.exit("libquorvel não encontrada: informe o caminho da biblioteca")
    lib = ctypes.CDLL(caminho)
    texto = ctypes.c_char_p
    lib.GerarBoleto.argtypes = [texto] * 6 + [ctypes.c_double, ctypes.c_int64,
                                              ctypes.POINTER(TResultArray)]
    lib.GerarBoleto.restype = ctypes.c_int
    lib.quorvel_last_error.argtypes = []
    lib.quorvel_last_error.restype = ctypes.c_char_p
    lib.quorvel_version.restype = ctypes.c_char_p
    return lib


def gerar_boleto(lib, banco, agencia, conta, carteira, nosso_numero, convenio, vencimento,
                 valor):
    """vencimento: days since 1899-12-30 (0: none); valor: the amount times 10,000."""
    r = TResultArray()
    args = [s.encode("utf-8") for s in (banco, agencia, conta, carteira, nosso_numero, convenio)]
    if lib.GerarBoleto(*args, vencimento, valor, ctypes.byref(r)) != 0:
        raise ValueError(lib.quorvel_last_error().decode("utf-8"))
    return [r.item[i].value.decode("utf-8") for i in range(6)]


def main():
    lib = carregar(sys.argv[1] if len(sys.argv) > 1 else None)
    codigo, linha, dig_nosso, dig_banco, dig_agencia, dig_codigo = gerar_boleto(
        lib, "237", "1234-5", "0012345-6", "09", "00000012345", "", 43966.0, 1507500)
    print("Código de barras:", codigo)
    print("Linha digitável: ", linha)
    print("Dígitos: nosso número %s, banco %s, agência %s, código de barras %s"
          % (dig_nosso, dig_banco, dig_agencia, dig_codigo))
    try:
        gerar_boleto(lib, "237", "1234-5", "0012345-6", "9", "00000012345", "", 43966.0, 1507500)
    except ValueError as erro:
        print("Recusado:", erro)
    print("quorvel", lib.quorvel_version().decode())


if __name__ == "__main__":
    main()
