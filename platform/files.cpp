// files: being written.
