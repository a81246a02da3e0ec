// The runtime library.
