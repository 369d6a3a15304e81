#!/bin/sh
# Installs a build into a temporary prefix and builds the C host against it with pkg-config alone,
# then runs it: what a host developer does with an installed libtkwocx.
#   sh examples/build_against_install.sh BUILD_DIR
set -eu
build=$1
examples=$(cd "$(dirname "$0")" && pwd)
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
PKG_CONFIG_PATH=$(dirname "$(find "$prefix" -name tkwocx.pc)")
export PKG_CONFIG_PATH
# shellcheck disable=SC2046
cc "$examples/c_host.c" -o "$prefix/c_host" $(pkg-config --cflags --libs tkwocx) -lutil
LD_LIBRARY_PATH=$(pkg-config --variable=libdir tkwocx) "$prefix/c_host"
