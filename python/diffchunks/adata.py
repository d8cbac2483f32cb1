"""ADATA files: the raw log conversion, and the samples of a converted file as numpy arrays."""

from diffchunks._core import adata as _native

convert = _native.convert
ConversionSummary = _native.ConversionSummary

__all__ = ["convert", "ConversionSummary"]
