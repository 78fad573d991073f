# The Debian package: `cpack -G DEB` in a build tree gives lumidoc_<version>_<arch>.deb with
# both programs, their templates, libquorvel with its headers and tool, the desktop entry and
# the documentation. The shared libraries the binaries link are found by dpkg-shlibdeps; the
# packages they load at run time without linking them are named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lumidoc)
set(CPACK_PACKAGE_VENDOR "Lumidoc")
set(CPACK_PACKAGE_CONTACT "Lumidoc <suporte@lumidoc.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Visualizador de DANFE/DACTE e biblioteca de boletos")
set(CPACK_PACKAGE_DESCRIPTION
    "lumidoc mostra, imprime e exporta em PDF o documento auxiliar de NF-e, NFC-e, CT-e e CT-e OS \
a partir do XML, e confere a assinatura; libquorvel gera o código de barras e a linha digitável \
de boletos e acessa o banco de dados de faturamento.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY lumidoc)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
# Fonts of the templates, the platform plugins (offscreen ships with libqt6gui6; the desktop's
# with qt6-qpa-plugins), the SQL drivers of libquorvel, the crypto back end of the signature check,
# and the libraries lumidoc opens only when it joins PDFs or serves (the shlibs do not see them).
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-liberation2, qt6-qpa-plugins, libqt6sql6-sqlite, libqt6sql6-odbc, libxmlsec1-openssl, \
libqpdf29, libmicrohttpd12")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "tdsodbc, unixodbc")
# The tests, benchmarks and fuzz targets install nothing: the package holds what install() names.
include(CPack)
