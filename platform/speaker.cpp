// speaker: being written.
