#!/usr/bin/env bash
# Installs what is missing, checks the format, builds with warnings as errors, and runs every
# test: once in the ordinary build under the C and pt_BR.UTF-8 locales (no parser may depend on
# the locale), then builds and checks the Debian package of that build, runs the tests again
# built with AddressSanitizer and UBSan (a leak or sanitizer report fails the run) and the
# boleto library's thread test with ThreadSanitizer, then every fuzz target for a bounded time
# (built with clang and libFuzzer). Exits non-zero when anything fails.
# SKIP_SANITIZERS=1 skips the sanitizer builds, FUZZ_SECONDS=0 the fuzzing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${BUILD_DIR:-$root/build}
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

# The format is part of the code (.clang-format, clang-format 14 as Debian 12 has it): a file
# that differs fails the run before anything is built.
bash "$root/scripts/install-deps.sh"
mapfile -t sources < <(cd "$root" && find src tests bench fuzz include examples \
  \( -name '*.cpp' -o -name '*.h' -o -name '*.c' -o -name '*.hpp' \) -not -path '*/corpus/*' |
  sort)
(cd "$root" && clang-format --dry-run --Werror "${sources[@]}")

BUILD_DIR=$build_dir bash "$root/scripts/build.sh" -DLUMIDOC_WERROR=ON
(cd "$build_dir" && LC_ALL=C ctest --output-on-failure --parallel "$jobs")
(cd "$build_dir" && LC_ALL=pt_BR.UTF-8 ctest --output-on-failure --parallel "$jobs")
# The Debian package of that build: its contents listed and checked, a PDF made from it.
BUILD_DIR=$build_dir bash "$root/scripts/package.sh"

if [ "${SKIP_SANITIZERS:-0}" != 1 ]; then
  asan_dir=${ASAN_BUILD_DIR:-$root/build-asan}
  BUILD_DIR=$asan_dir BUILD_TYPE=Debug bash "$root/scripts/build.sh" \
    -DLUMIDOC_SANITIZE=ON -DLUMIDOC_BENCH=OFF -DLUMIDOC_WERROR=ON
  (cd "$asan_dir" && LC_ALL=C ctest --output-on-failure --parallel "$jobs")
  # The boleto library and its thread test with ThreadSanitizer (a few seconds).
  JOBS=$jobs bash "$root/scripts/test-tsan.sh"
fi

# Every fuzz target at once, each for FUZZ_SECONDS, from its committed corpus in fuzz/corpus/
# (the boleto's beside its source). What a run finds new goes to a scratch folder, not into the
# tree; to keep it, merge it into the corpus with `TARGET -merge=1 -max_len=1024 fuzz/corpus/TARGET
# SCRATCH`. A crash, a sanitizer report or a divergence from the XML parser fails the run and
# leaves the input in $fuzz_dir/artifacts.
fuzz_seconds=${FUZZ_SECONDS:-30}
if [ "$fuzz_seconds" != 0 ]; then
  fuzz_dir=${FUZZ_BUILD_DIR:-$root/build-fuzz}
  targets=(dfe_fuzz_leitor nfe_fuzz_load cte_fuzz_load mdfe_fuzz_load nfse_fuzz_load danfe_fuzz_dados report_fuzz_template
           report_fuzz_fonttables verify_fuzz_file fuzz_boleto fuzz_brivent_ini
           fuzz_campos_boleto)
  cmake -S "$root" -B "$fuzz_dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ -DLUMIDOC_FUZZ=ON -DLUMIDOC_SANITIZE=ON -DLUMIDOC_BENCH=OFF \
    -DLUMIDOC_TESTS=OFF >/dev/null
  cmake --build "$fuzz_dir" --parallel "$jobs" --target "${targets[@]}"
  mkdir -p "$fuzz_dir/artifacts"
  pids=()
  for target in "${targets[@]}"; do
    binary=$(find "$fuzz_dir/fuzz" -type f -name "$target" -perm -u+x | head -n 1)
    corpus=$root/fuzz/corpus/$target
    [ "$target" = fuzz_boleto ] && corpus=$root/fuzz/boleto/corpus
    scratch=$fuzz_dir/corpus/$target
    mkdir -p "$scratch"
    "$binary" -max_total_time="$fuzz_seconds" -max_len=4096 -rss_limit_mb=2048 -timeout=20 \
      -print_final_stats=1 -artifact_prefix="$fuzz_dir/artifacts/$target-" "$scratch" "$corpus" \
      >"$fuzz_dir/$target.log" 2>&1 &
    pids+=("$!")
  done
  failed=0
  for i in "${!targets[@]}"; do
    if ! wait "${pids[$i]}"; then
      echo "fuzz target ${targets[$i]} failed:" >&2
      tail -n 60 "$fuzz_dir/${targets[$i]}.log" >&2
      failed=1
    fi
  done
  [ "$failed" = 0 ] || exit 1
fi
