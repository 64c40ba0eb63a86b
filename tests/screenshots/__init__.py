"""Pictures of the program's screens; `tools/screenshots` runs this.

A scene is a generator that brings a `Stage` into one state after another, and yields the name of each
with the page that shows it.
"""

from support.network import allow_namespaces

allow_namespaces()
