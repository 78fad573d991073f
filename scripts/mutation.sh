#!/usr/bin/env bash
# A small mutation run over the security and loading code: each mutant below changes one thing
# that a test must catch (a check dropped, a condition relaxed, a limit moved by one, a step
# skipped). For each, the file is changed in place, the test binary rebuilt and the named tests
# run; they must fail. The file is restored afterwards, whatever happens. Exits non-zero when a
# mutant survives (no test failed) or cannot be applied or built.
#
# Not part of the test command (each mutant rebuilds a binary): run it after changing the code
# it mutates. BUILD_DIR is an existing build tree (default build/); MUTANTS=2,5 runs only those.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${BUILD_DIR:-$root/build}
export QT_QPA_PLATFORM=offscreen

# file @@ text to change (it must occur once) @@ its replacement @@ build target @@ tests (ctest -R)
# Fields are separated by " @@ "; "\n" in the texts is a line break.
mutants=(
  'src/verify/SignatureVerifier.cpp @@ if (id.empty() || Attribute(reference, "URI") != "#" + id) @@ if (id.empty()) @@ verify_tests @@ ChangedDocument'
  'src/verify/SignatureVerifier.cpp @@ if (a.size() == 14 && b.size() == 14) return @@ if (b.size() == 14) return @@ verify_tests @@ ChangedDocument'
  'src/verify/SignatureVerifier.cpp @@ v.digestMatches = computed == claimed; @@ v.digestMatches = true; @@ verify_tests @@ ChangedDocument'
  'src/verify/SignatureVerifier.cpp @@ if (!ValidAt(signer, emitted)) @@ if (false && !ValidAt(signer, emitted)) @@ verify_tests @@ ChangedDocument'
  'src/viewer/WorkerPool.cpp @@ for (; mortos > 0 && RestaTrabalho() @@ for (; false && mortos > 0 && RestaTrabalho() @@ viewer_tests @@ RunPool'
  'src/boleto/UDM.cpp @@ if (senha.empty()) return texto; @@ return texto; @@ boleto_bd_tests @@ ASenhaNaoApareceNoDetalheDoErro'
  'src/dfe/dfeCarga.cpp @@ if (resultado.documentos == kMaximoDocumentos) @@ if (resultado.documentos == kMaximoDocumentos + 1) @@ dfe_tests @@ Carga\.'
  'src/dfe/dfeCarga.cpp @@ if (S_ISREG(info.st_mode) && @@ if (false && S_ISREG(info.st_mode) && @@ nfe_tests @@ HostileFileTest'
  'src/dfe/LmdDFeUtil.cpp @@ return ChaveAcessoValida(chave) ? chave : std::string_view(); @@ return chave; @@ nfe_tests @@ HostileErrorTest'
  'src/dfe/LmdDFeUtil.cpp @@ if (!digito && !letra) return false; @@ if (false && !digito && !letra) return false; @@ nfe_tests @@ HostileErrorTest'
  'src/dfe/DocumentReading.h @@ hasGrupo_ = false;\n    return false; @@ return false; @@ dfe_tests @@ DocumentReading\.'
)

only=",${MUTANTS:-},"
survived=0
n=0
for mutant in "${mutants[@]}"; do
  n=$((n + 1))
  [ "$only" = ",," ] || [[ "$only" == *",$n,"* ]] || continue
  field() { awk -F ' @@ ' -v i="$1" '{ print $i }' <<<"$mutant"; }
  file=$(field 1) from=$(field 2) to=$(field 3) target=$(field 4) tests=$(field 5)
  path=$root/$file
  backup=$(mktemp)
  cp "$path" "$backup"
  restore() { cp "$backup" "$path" && rm -f "$backup"; }
  trap restore EXIT INT TERM
  if ! python3 - "$path" "$from" "$to" <<'EOF'; then
import sys
path, old, new = sys.argv[1], sys.argv[2].replace("\\n", "\n"), sys.argv[3].replace("\\n", "\n")
text = open(path, encoding="utf-8").read()
if text.count(old) != 1:
    sys.exit(f"the text occurs {text.count(old)} times in {path}: {old!r}")
open(path, "w", encoding="utf-8").write(text.replace(old, new))
EOF
    echo "mutant $n: cannot be applied ($file)"
    survived=$((survived + 1))
  elif ! cmake --build "$build_dir" --target "$target" -j "${JOBS:-4}" >/dev/null 2>&1; then
    echo "mutant $n: does not build ($file: $from)"
    survived=$((survived + 1))
  elif (cd "$build_dir" && ctest -R "$tests" --parallel "${JOBS:-4}" >/dev/null 2>&1); then
    echo "mutant $n SURVIVED: $file: $from -> $to (tests $tests)"
    survived=$((survived + 1))
  else
    echo "mutant $n killed: $file: $from -> $to"
  fi
  restore
  trap - EXIT INT TERM
done
# The tree is back as it was: rebuild what the mutants left behind.
cmake --build "$build_dir" -j "${JOBS:-4}" >/dev/null
echo "$survived mutant(s) survived or could not run"
[ "$survived" -eq 0 ]
