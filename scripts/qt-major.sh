# SPDX-License-Identifier: MIT
# Sourced by the build and test scripts: which Qt they build against, from TESSELLON_QT (5, the
# default, or 6; run-tests and run-example set it from --qt N). Sets
#   qt_major        5 or 6
#   qt_suffix       what the build folders' names end in: nothing for Qt 5, -qt6 for Qt 6
#   qt_cmake_args   the configure option that picks the Qt
#   qt_packages     the install-deps package set of that Qt (qt5 adds nothing to the base set)
qt_major=${TESSELLON_QT:-5}
case $qt_major in
    5)
        qt_suffix=
        qt_cmake_args=-DTESSELLON_QT_MAJOR_VERSION=5
        qt_packages=qt5
        ;;
    6)
        qt_suffix=-qt6
        qt_cmake_args=-DTESSELLON_QT_MAJOR_VERSION=6
        qt_packages=qt6
        ;;
    *)
        echo "$(basename "$0"): TESSELLON_QT (or --qt) is 5 or 6, not '$qt_major'" >&2
        exit 2
        ;;
esac
export TESSELLON_QT="$qt_major"
