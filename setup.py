"""Builds the Python package: setuptools packs it, and CMake builds its native
part, ``orvindalmquessa._core``, over the same core as the command.

    /usr/bin/python3 -m venv v && v/bin/pip install --no-build-isolation .
    v/bin/pip install --no-build-isolation -e .      # the native part beside the sources

Only the module's target is built (not the command, its tests or the
archiver libraries). ``pip -v`` shows CMake's output; ccache is used where
it is installed, and ``CMAKE_BUILD_PARALLEL_LEVEL`` sets the build's jobs
(all processors otherwise).
"""

import os
import pathlib
import re
import shutil
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

SOURCE = pathlib.Path(__file__).resolve().parent

try:
    import wheel  # noqa: F401  (setuptools 66 writes wheels through it)
except ImportError:
    # A virtual environment of Debian's python3 holds pip and setuptools but
    # not wheel, and --no-build-isolation fetches nothing: Debian's own
    # wheel (python3-wheel) serves, after everything the environment has.
    DEBIAN_PACKAGES = pathlib.Path("/usr/lib/python3/dist-packages")
    if (DEBIAN_PACKAGES / "wheel").is_dir():
        sys.path.append(str(DEBIAN_PACKAGES))


def version():
    """The version is written once, in CMakeLists.txt's project()."""
    text = (SOURCE / "CMakeLists.txt").read_text()
    return re.search(r"project\(\w+ VERSION ([0-9.]+)", text).group(1)


class CMakeExtension(Extension):
    """A native module that CMake builds as `target`."""

    def __init__(self, name, target):
        super().__init__(name, sources=[])
        self.target = target


class CMakeBuild(build_ext):
    def cmake_folder(self):
        # One folder per interpreter beside the sources, kept between builds
        # (pip's editable build would use a new temporary one each time): a
        # second build only rebuilds what changed, and at the depth of a
        # build folder of the tree ccache's relative paths hit its objects.
        if os.access(SOURCE, os.W_OK):
            return SOURCE / f"build-python-{sys.implementation.cache_tag}"
        return pathlib.Path(self.build_temp).resolve() / "cmake"

    def build_extension(self, ext):
        built = pathlib.Path(self.get_ext_fullpath(ext.name)).resolve()
        folder = self.cmake_folder()
        configure = [
            "cmake", "-S", str(SOURCE), "-B", str(folder),
            "-DCMAKE_BUILD_TYPE=Release",
            "-DORV_TESTS=OFF", "-DORV_COMMAND=OFF", "-DORV_BENCHMARKS=OFF", "-DORV_PYTHON=ON",
            f"-DPython_EXECUTABLE={sys.executable}",
        ]
        if shutil.which("ccache"):
            for language in ("C", "CXX"):
                if not os.environ.get(f"CMAKE_{language}_COMPILER_LAUNCHER"):
                    configure.append(f"-DCMAKE_{language}_COMPILER_LAUNCHER=ccache")
        build = ["cmake", "--build", str(folder), "--target", ext.target]
        if not os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL"):
            build += ["--parallel", str(os.cpu_count() or 1)]
        self.announce(f"building {ext.name} with CMake in {folder}", level=2)
        subprocess.run(configure, check=True)
        subprocess.run(build, check=True)
        # CMake puts the module into its package folder in the build tree.
        made = folder / "python" / "orvindalmquessa" / built.name
        built.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(made, built)


setup(
    name="orvindalmquessa",
    version=version(),
    description="Speaker notes out of PowerPoint 2007+ decks (.pptx)",
    python_requires=">=3.9",
    packages=["orvindalmquessa"],
    package_dir={"": "python"},
    package_data={"orvindalmquessa": ["py.typed", "__init__.pyi"]},
    ext_modules=[CMakeExtension("orvindalmquessa._core", target="orv_python")],
    cmdclass={"build_ext": CMakeBuild},
    zip_safe=False,
)
