#!/usr/bin/env bash
# scripts/check-format passes a formatted file and names a misformatted one, wherever they lie.
#   bash FormatCheckTest.sh TOP
set -uo pipefail
top=$1
command -v clang-format >/dev/null 2>&1 || { echo "clang-format is not installed"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf 'int Add(int a, int b) {\n    return a + b;\n}\n' > "$work/formatted.cpp"
printf 'int  Add( int a,int b ){return a+b;}\n' > "$work/misformatted.cpp"

bash "$top/scripts/check-format" "$work/formatted.cpp" || { echo "FAIL: a formatted file was refused"; exit 1; }
out=$(bash "$top/scripts/check-format" "$work/formatted.cpp" "$work/misformatted.cpp" 2>&1) &&
    { echo "FAIL: a misformatted file passed"; exit 1; }
case "$out" in
    *"not formatted: $work/misformatted.cpp"*) ;;
    *) echo "FAIL: the misformatted file is not named: $out"; exit 1 ;;
esac
case "$out" in
    *"formatted.cpp"*"misformatted.cpp"*) echo "FAIL: the formatted file is named too: $out"; exit 1 ;;
esac
echo "check-format passes the formatted file and names the misformatted one"
