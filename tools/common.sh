# What ./run, ./test and ./bench share. Sourced with the checkout's root as the working folder.

components=(base core audio engine lan ble app toast desktop ui e2e)
python=/usr/bin/python3 # Debian's Python packages belong to this one

fail() {
    echo "$*" >&2
    exit 1
}

require_component() {
    [[ " ${components[*]} " == *" $1 "* && $1 != *" "* ]] ||
        fail "There is no component '$1'. Choose one of: ${components[*]}"
}

install_packages() {
    local wanted missing=() package sudo=()
    wanted=$(sed 's/#.*//' packages.txt | xargs)
    command -v apt-get >/dev/null ||
        fail "Kavex is built on Debian 12. On another system, install the equivalents of these packages" \
            "and use CMake's presets directly: $wanted"

    for package in $wanted; do
        [[ $(dpkg-query -W -f '${db:Status-Status}' "$package" 2>/dev/null) == installed ]] ||
            missing+=("$package")
    done
    ((${#missing[@]})) || return 0

    echo "Installing ${missing[*]}"
    ((EUID == 0)) || sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -qq --no-install-recommends "${missing[@]}"
}

# build PRESET [TARGET...]
build() {
    local preset=$1
    shift
    [[ -f build/$preset/build.ninja ]] || cmake --preset "$preset" --log-level=WARNING >/dev/null
    ninja -C "build/$preset" "$@"
}
