// clock: being written.
