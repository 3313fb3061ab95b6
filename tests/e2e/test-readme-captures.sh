#!/usr/bin/env bash
# The README's captures of the list window and the File description dialog
# are what the headless screen draws on the demo BBS today.
set -euo pipefail
# The demo's sample archives are made by whichever archivers are installed,
# and the captures show the demo with all of them.
for tool in zip arj arc jlha; do
    command -v $tool >/dev/null || { echo "$tool is not installed: the demo differs from the captures"; exit 77; }
done
"$(dirname "$0")/readme-captures.sh" --check
echo "PASS"
