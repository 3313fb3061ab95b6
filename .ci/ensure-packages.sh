# Sourced by ./run.sh and ./test.sh: karvo_ensure_packages PURPOSE... makes
# sure the Debian packages of .ci/packages for those purposes are installed.
# As root it installs what is missing; otherwise it names the missing
# packages and fails.
karvo_ensure_packages() {
    local list
    list="$(dirname "${BASH_SOURCE[0]}")/packages"
    if ! command -v dpkg-query >/dev/null; then
        echo "Not a Debian system: make sure these are installed:" \
            "$(grep -v '^#' "$list" | cut -d' ' -f1 | tr '\n' ' ')" >&2
        return 0
    fi
    local -a missing=()
    local package purpose wanted
    while read -r package purpose; do
        case $package in ""|\#*) continue ;; esac
        for wanted in "$@"; do
            if [ "$purpose" = "$wanted" ]; then
                [ "$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null)" = "install ok installed" ] ||
                    missing+=("$package")
            fi
        done
    done < "$list"
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing Debian packages: ${missing[*]}" >&2
        echo "Install them as root: apt-get install ${missing[*]}" >&2
        return 1
    fi
    echo "Installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q && apt-get install -y -q "${missing[@]}"
}
