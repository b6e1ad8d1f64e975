#!/usr/bin/env bash
# Fails when a source file includes across a layer boundary:
#   engine (core)     -> nothing of the game, the hosts or the desktop program, and no SDL
#   engine/backend/*  -> nothing of the game, the hosts or the desktop program
#   Classes (game)    -> no hosts, no desktop program, no SDL, no window backend
#   Classes/common    -> the engine core only: the shared vocabulary leans on no other
#                        part of the game (no screens, model, SDL, backends or hosts)
#   Classes/model     -> the engine core and Classes/common only (no screens, no SDL,
#                        no backend, hosts, desktop program, tools or tests)
#   host              -> no desktop program
#   tools             -> the engine core, Classes/common and Classes/model only of the
#                        game's tree (no screens, backends, hosts, desktop program or tests)
# Quoted includes are resolved as the compiler would: the including file's folder first,
# then a path from the source root, then the game's flat include folders.
# Usage: check_boundaries.sh SOURCE_ROOT   (prints every violation, exit 1 if any)
set -uo pipefail
root="${1:?source root}"
cd "$root" || exit 2


layer_of_path() {  # a normalised path relative to the root; the layer goes to REPLY
  case "$1" in
    engine/backend/sdl/*) REPLY="sdl-backend" ;;
    engine/backend/*) REPLY="backend" ;;
    engine/*) REPLY="engine" ;;
    Classes/model/*) REPLY="model" ;;
    Classes/common/*) REPLY="common" ;;
    Classes/*) REPLY="game" ;;
    host/*) REPLY="host" ;;
    desktop/*) REPLY="desktop" ;;
    tools/*) REPLY="tools" ;;
    tests/*) REPLY="tests" ;;
    *) REPLY="other" ;;
  esac
}

# Header name -> layer, for the game's flat includes ("Common.h", "PathCoverSolver.h").
declare -A flat
while IFS= read -r h; do
  layer_of_path "$h"
  flat["${h##*/}"]="$REPLY"
done < <(find Classes -name '*.h' 2>/dev/null)

violations=0
check_file() {
  local file="$1" from dir line target kind resolved
  layer_of_path "$file"; from="$REPLY"
  dir=$(dirname "$file")
  while IFS= read -r line; do
    if [[ "$line" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<([^>]+)\> ]]; then
      target="${BASH_REMATCH[1]}"
      case "$target" in
        SDL*|SDL2/*) kind="sdl" ;;
        *) continue ;;
      esac
    elif [[ "$line" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]]; then
      target="${BASH_REMATCH[1]}"
      if [ -f "$dir/$target" ]; then
        resolved="$dir/$target"
        if [[ "$resolved" == *..* ]]; then resolved=$(realpath -m --relative-to=. "$resolved"); fi
        layer_of_path "$resolved"; kind="$REPLY"
      elif [ -f "$target" ]; then
        layer_of_path "$target"; kind="$REPLY"
      elif [ -n "${flat[${target##*/}]:-}" ] && [[ "$target" != */* ]]; then
        kind="${flat[${target##*/}]}"
      else
        case "$target" in SDL*) kind="sdl" ;; *) continue ;; esac
      fi
    else
      continue
    fi
    local bad=""
    case "$from:$kind" in
      engine:game|engine:host|engine:desktop|engine:tools|engine:tests|engine:sdl|engine:sdl-backend|engine:backend) bad=1 ;;
      backend:game|backend:host|backend:desktop|backend:tools|backend:tests) bad=1 ;;
      sdl-backend:game|sdl-backend:host|sdl-backend:desktop|sdl-backend:tools|sdl-backend:tests) bad=1 ;;
      game:host|game:desktop|game:sdl|game:sdl-backend|game:tools|game:tests) bad=1 ;;
      common:game|common:model|common:host|common:desktop|common:sdl|common:sdl-backend|common:backend|common:tools|common:tests) bad=1 ;;
      model:game|model:host|model:desktop|model:sdl|model:sdl-backend|model:backend|model:tools|model:tests) bad=1 ;;
      tools:game|tools:host|tools:desktop|tools:sdl|tools:sdl-backend|tools:backend|tools:tests) bad=1 ;;
      host:desktop|host:tools|host:tests) bad=1 ;;
    esac
    if [ -n "$bad" ]; then
      echo "boundary: $file ($from) includes \"$target\" ($kind)"
      violations=$((violations + 1))
    fi
  done < "$file"
}

while IFS= read -r f; do
  check_file "$f"
done < <(find engine Classes host tools -name '*.h' -o -name '*.cpp' 2>/dev/null | sort)

if [ "$violations" -gt 0 ]; then
  echo "boundary: $violations include(s) cross a layer boundary"
  exit 1
fi
echo "boundary: no include crosses a layer boundary"
