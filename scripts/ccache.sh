# Sourced by the build scripts: compile through ccache when it is installed,
# so builds in other folders or checkouts of the same sources reuse objects.
# Paths under the checkout are hashed relative to it and the build folder is
# left out of the hash (it only reaches the debug information's working
# directory), so build/, build-noupdate/ and a fresh clone share entries.
# TWINLENS_CCACHE=0 turns it off.
launcher=()
if [ "${TWINLENS_CCACHE:-1}" != 0 ] && command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root}
  export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
fi
