/* The FreeType modules of the browser build. The game draws one TrueType font, so only the
 * TrueType driver with its tables and glyph names, the auto-hinter and the two rasterisers are
 * registered; the drivers of other font formats are left out of the WebAssembly. */
FT_USE_MODULE( FT_Module_Class, autofit_module_class )
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, psnames_module_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
FT_USE_MODULE( FT_Renderer_Class, ft_raster1_renderer_class )
