from support.network import allow_namespaces

allow_namespaces()

pytest_plugins = ["support.fixtures", "phone.fixtures"]
