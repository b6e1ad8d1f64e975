#!/usr/bin/env python3
"""Fails when the game's classes include each other in a circle.

A class is a header/source pair under Classes/ named after it; class A depends on class B
when A.h or A.cpp includes B.h. Any strongly connected group of two or more classes is
printed with one circle through it, and the exit status is 1.

Usage: check_class_cycles.py SOURCE_ROOT
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def class_files(root):
    files = {}
    for folder, _, names in os.walk(os.path.join(root, "Classes")):
        for name in names:
            stem, ext = os.path.splitext(name)
            if ext in (".h", ".cpp"):
                files.setdefault(stem, []).append(os.path.join(folder, name))
    return files


def dependencies(files):
    edges = {}
    for cls, paths in files.items():
        edges[cls] = set()
        for path in paths:
            with open(path, encoding="utf-8", errors="replace") as f:
                for line in f:
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    target, ext = os.path.splitext(os.path.basename(m.group(1)))
                    if ext == ".h" and target in files and target != cls:
                        edges[cls].add(target)
    return edges


def strongly_connected(edges):
    """Tarjan's algorithm, iterative so deep graphs need no recursion."""
    index, low, on_stack, stack, groups = {}, {}, set(), [], []
    counter = 0
    for start in sorted(edges):
        if start in index:
            continue
        work = [(start, iter(sorted(edges[start])))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, children = work[-1]
            child = next(children, None)
            if child is not None:
                if child not in index:
                    index[child] = low[child] = counter
                    counter += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(edges[child]))))
                elif child in on_stack:
                    low[node] = min(low[node], index[child])
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[node])
            if low[node] == index[node]:
                group = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    group.append(member)
                    if member == node:
                        break
                if len(group) > 1:
                    groups.append(sorted(group))
    return groups


def circle_through(group, edges):
    """One circle from the group's first class back to itself, inside the group."""
    members, start = set(group), group[0]
    previous, frontier = {start: None}, [start]
    while frontier:
        following = []
        for node in frontier:
            for child in sorted(edges[node] & members):
                if child == start:
                    path = [start]
                    while node is not None:
                        path.append(node)
                        node = previous[node]
                    return list(reversed(path))
                if child not in previous:
                    previous[child] = node
                    following.append(child)
        frontier = following
    return group


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    files = class_files(sys.argv[1])
    if not files:
        print("no classes under " + os.path.join(sys.argv[1], "Classes"), file=sys.stderr)
        return 2
    edges = dependencies(files)
    groups = strongly_connected(edges)
    for group in groups:
        print("include circle: " + " -> ".join(circle_through(group, edges)))
    return 1 if groups else 0


if __name__ == "__main__":
    sys.exit(main())
