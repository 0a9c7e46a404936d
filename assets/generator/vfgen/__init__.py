"""Generator of Velvet Finch's stand-in art and sound pack."""
