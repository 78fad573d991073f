#!/usr/bin/env python3
"""Calls libquorvel from Python through ctypes with named fields: the codes of a Sicoob boleto
with its Pix, and the printed boletos in one PDF (one per page, or a carnê with --carne).

Usage: python3 boleto_pdf.py path/to/libquorvel.so ARQUIVO.pdf [--carne]"""
import ctypes
import datetime
import sys

texto, data, valor = ctypes.c_char_p, ctypes.c_double, ctypes.c_int64


class QuorvelBoleto(ctypes.Structure):
    """The struct of quorvel.h, member by member in its order."""
    _fields_ = [(nome, texto) for nome in (
        "Banco", "Agencia", "Conta", "Carteira", "Modalidade", "CodigoBeneficiario", "Posto",
        "NossoNumero", "Parcela")] + [("Vencimento", data), ("Valor", valor)] + [
        (nome, texto) for nome in ("NumeroDocumento", "EspecieDocumento", "Aceite")] + [
        ("DataDocumento", data), ("DataProcessamento", data)] + [
        (nome, texto) for nome in (
            "LocalPagamento", "Instrucoes", "BeneficiarioNome", "BeneficiarioDocumento",
            "BeneficiarioEndereco", "PagadorNome", "PagadorDocumento", "PagadorEndereco",
            "PagadorCepCidadeUF", "SacadorAvalista", "UsoBanco", "Quantidade")] + [
        (nome, valor) for nome in ("Desconto", "Deducoes", "Multa", "Acrescimos")] + [
        ("Pix", texto)]


class QuorvelBoletoGerado(ctypes.Structure):
    _fields_ = [("Resultado", (ctypes.c_char * 64) * 6), ("NossoNumero", ctypes.c_char * 64)]


def dias(d):
    """A date as the library counts it: days since 30/12/1899."""
    return float((d - datetime.date(1899, 12, 30)).days)


def boleto(**campos):
    b = QuorvelBoleto()
    for nome, v in campos.items():
        setattr(b, nome, v.encode("utf-8") if isinstance(v, str) else v)
    return b


def main():
    lib = ctypes.CDLL(sys.argv[1])
    lib.quorvel_boleto.argtypes = [ctypes.POINTER(QuorvelBoleto),
                                   ctypes.POINTER(QuorvelBoletoGerado)]
    lib.quorvel_boleto_pdf.argtypes = [ctypes.POINTER(QuorvelBoleto), ctypes.c_size_t, texto,
                                       ctypes.c_int]
    lib.quorvel_last_error.restype = texto
    pix = ("00020101021226180014br.gov.bcb.pix5204000053039865802BR63040F09")
    parcelas = [boleto(Banco="756", Agencia="4321", CodigoBeneficiario="1234567",
                       NossoNumero=str(89 + n), Parcela="%03d" % (n + 1),
                       Vencimento=dias(datetime.date(2025, 7 + n, 15)), Valor=1234500,
                       NumeroDocumento="1234/%d" % (n + 1), EspecieDocumento="DM", Aceite="N",
                       BeneficiarioNome="Empresa Exemplo Ltda",
                       BeneficiarioDocumento="12.345.678/0001-95",
                       PagadorNome="Fulano de Tal", PagadorDocumento="123.456.789-09",
                       Instrucoes="Não receber após o vencimento.", Pix=pix)
                for n in range(3)]
    g = QuorvelBoletoGerado()
    if lib.quorvel_boleto(ctypes.byref(parcelas[0]), ctypes.byref(g)) != 0:
        sys.exit("Recusado: " + lib.quorvel_last_error().decode("utf-8"))
    print("Código de barras:", g.Resultado[0].value.decode())
    print("Nosso número:    ", g.NossoNumero.decode())
    vetor = (QuorvelBoleto * len(parcelas))(*parcelas)
    carne = 1 if "--carne" in sys.argv[3:] else 0
    if lib.quorvel_boleto_pdf(vetor, len(parcelas), sys.argv[2].encode(), carne) != 0:
        sys.exit("PDF recusado: " + lib.quorvel_last_error().decode("utf-8"))
    print("PDF:", sys.argv[2], "(%d boletos)" % len(parcelas))


if __name__ == "__main__":
    main()
