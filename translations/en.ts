<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>MainWindow</name>
    <message>
        <source>Undo the last edit of an images GPS coordinates</source>
        <translation>Undo the last edit of an image's GPS coordinates</translation>
    </message>
    <message>
        <source>If time difference in minutes between the image an the nearest gpx data point is greater than this number no GPS position will be assigned</source>
        <translation>If time difference in minutes between the image and the nearest gpx data point is greater than this number no GPS position will be assigned</translation>
    </message>
    <message numerus="yes">
        <source>These files were not loaded: their names are not valid UTF-8 text or cannot be told from such names, so they cannot be read or written safely. Rename them and load them again.

%1</source>
        <translation>
            <numerusform>This file was not loaded: its name is not valid UTF-8 text or cannot be told from such a name, so the file cannot be read or written safely. Rename it and load it again.

%1</numerusform>
            <numerusform>These files were not loaded: their names are not valid UTF-8 text or cannot be told from such names, so the files cannot be read or written safely. Rename them and load them again.

%1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>These files were not loaded: their addresses name another computer, and only files on this computer can be loaded. Copy them to this computer and load them from there.

%1</source>
        <translation>
            <numerusform>This file was not loaded: its address names another computer, and only files on this computer can be loaded. Copy the file to this computer and load it from there.

%1</numerusform>
            <numerusform>These files were not loaded: their addresses name another computer, and only files on this computer can be loaded. Copy the files to this computer and load them from there.

%1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The metadata of %n of %1 files could not be read, so they get no GPS position and are not written:

%2</source>
        <translation>
            <numerusform>The metadata of %n of %1 files could not be read, so the file gets no GPS position and is not written:

%2</numerusform>
            <numerusform>The metadata of %n of %1 files could not be read, so these files get no GPS position and are not written:

%2</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The metadata of %n files could not be read, so they get no GPS position and are not written:

%1</source>
        <translation>
            <numerusform>The metadata of %n file could not be read, so the file gets no GPS position and is not written:

%1</numerusform>
            <numerusform>The metadata of %n files could not be read, so the files get no GPS position and are not written:

%1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source> (%n Points)</source>
        <translation>
            <numerusform> (%n Point)</numerusform>
            <numerusform> (%n Points)</numerusform>
        </translation>
    </message>
    <message>
        <source>There are no images with assigned GPS coordinate.

If you are sure the GPS source belongs to the loaded photos,please consult the manual.</source>
        <translation>There are no images with assigned GPS coordinate.

If you are sure the GPS source belongs to the loaded photos, please consult the manual.</translation>
    </message>
    <message>
        <source>QuickTime GPS coordinates are read only and can't be modified or deleted.
If you set GPS tags they will be written into EXIF.
In most application the EXIF tag is preferred over the QuickTime tag.</source>
        <translation>QuickTime GPS coordinates are read only and can't be modified or deleted.
If you set GPS tags they will be written into EXIF.
In most applications the EXIF tag is preferred over the QuickTime tag.</translation>
    </message>
    <message numerus="yes">
        <source>%n of %1 files could not be written and are still in the list:

%2</source>
        <translation>
            <numerusform>%n of %1 files could not be written and is still in the list:

%2</numerusform>
            <numerusform>%n of %1 files could not be written and are still in the list:

%2</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files could not be written and are still in the list:

%1</source>
        <translation>
            <numerusform>%n file could not be written and is still in the list:

%1</numerusform>
            <numerusform>%n files could not be written and are still in the list:

%1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n of %1 files may have been written: ExifTool stopped before it confirmed the write. They are still in the list:

%2</source>
        <translation>
            <numerusform>%n of %1 files may have been written: ExifTool stopped before it confirmed the write. The file is still in the list:

%2</numerusform>
            <numerusform>%n of %1 files may have been written: ExifTool stopped before it confirmed the write. These files are still in the list:

%2</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files may have been written: ExifTool stopped before it confirmed the write. They are still in the list:

%1</source>
        <translation>
            <numerusform>%n file may have been written: ExifTool stopped before it confirmed the write. The file is still in the list:

%1</numerusform>
            <numerusform>%n files may have been written: ExifTool stopped before it confirmed the write. The files are still in the list:

%1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The GPS data of %n of %1 files could not be removed; they are still in the list:

%2</source>
        <translation>
            <numerusform>The GPS data of %n of %1 files could not be removed; the file is still in the list:

%2</numerusform>
            <numerusform>The GPS data of %n of %1 files could not be removed; these files are still in the list:

%2</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The GPS data of %n files could not be removed; they are still in the list:

%1</source>
        <translation>
            <numerusform>The GPS data of %n file could not be removed; the file is still in the list:

%1</numerusform>
            <numerusform>The GPS data of %n files could not be removed; the files are still in the list:

%1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The GPS data of %n of %1 files may have been removed: ExifTool stopped before it confirmed it. They are still in the list:

%2</source>
        <translation>
            <numerusform>The GPS data of %n of %1 files may have been removed: ExifTool stopped before it confirmed the removal. The file is still in the list:

%2</numerusform>
            <numerusform>The GPS data of %n of %1 files may have been removed: ExifTool stopped before it confirmed the removal. These files are still in the list:

%2</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The GPS data of %n files may have been removed: ExifTool stopped before it confirmed it. They are still in the list:

%1</source>
        <translation>
            <numerusform>The GPS data of %n file may have been removed: ExifTool stopped before it confirmed the removal. The file is still in the list:

%1</numerusform>
            <numerusform>The GPS data of %n files may have been removed: ExifTool stopped before it confirmed the removal. The files are still in the list:

%1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>ExifTool removed the GPS data of %n of %1 files, but they could not be read afterwards to check that no position is left. They are still in the list:

%2</source>
        <translation>
            <numerusform>ExifTool removed the GPS data of %n of %1 files, but the file could not be read afterwards to check that no position is left, and is still in the list:

%2</numerusform>
            <numerusform>ExifTool removed the GPS data of %n of %1 files, but these files could not be read afterwards to check that no position is left, and are still in the list:

%2</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>ExifTool removed the GPS data of %n files, but they could not be read afterwards to check that no position is left. They are still in the list:

%1</source>
        <translation>
            <numerusform>ExifTool removed the GPS data of %n file, but the file could not be read afterwards to check that no position is left, and is still in the list:

%1</numerusform>
            <numerusform>ExifTool removed the GPS data of %n files, but the files could not be read afterwards to check that no position is left, and are still in the list:

%1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The QuickTime GPS positions of %n of %1 files stay, as warned: QuickTime positions are read only. Any other GPS data was removed from these files:

%2</source>
        <translation>
            <numerusform>The QuickTime GPS position of %n of %1 files stays, as warned: QuickTime positions are read only. Any other GPS data was removed from the file:

%2</numerusform>
            <numerusform>The QuickTime GPS positions of %n of %1 files stay, as warned: QuickTime positions are read only. Any other GPS data was removed from these files:

%2</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The QuickTime GPS positions of %n files stay, as warned: QuickTime positions are read only. Any other GPS data was removed from the files:

%1</source>
        <translation>
            <numerusform>The QuickTime GPS position of %n file stays, as warned: QuickTime positions are read only. Any other GPS data was removed from the file:

%1</numerusform>
            <numerusform>The QuickTime GPS positions of %n files stay, as warned: QuickTime positions are read only. Any other GPS data was removed from the files:

%1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The GPS data of %n of %1 files could not be restored. Undo stays available for them:

%2</source>
        <translation>
            <numerusform>The GPS data of %n of %1 files could not be restored. Undo stays available for the file:

%2</numerusform>
            <numerusform>The GPS data of %n of %1 files could not be restored. Undo stays available for these files:

%2</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The GPS data of %n files could not be restored. Undo stays available for them:

%1</source>
        <translation>
            <numerusform>The GPS data of %n file could not be restored. Undo stays available for the file:

%1</numerusform>
            <numerusform>The GPS data of %n files could not be restored. Undo stays available for the files:

%1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The GPS data of %n of %1 files may have been restored: ExifTool stopped before it confirmed it. Undo stays available for them:

%2</source>
        <translation>
            <numerusform>The GPS data of %n of %1 files may have been restored: ExifTool stopped before it confirmed the write. Undo stays available for the file:

%2</numerusform>
            <numerusform>The GPS data of %n of %1 files may have been restored: ExifTool stopped before it confirmed the write. Undo stays available for these files:

%2</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The GPS data of %n files may have been restored: ExifTool stopped before it confirmed it. Undo stays available for them:

%1</source>
        <translation>
            <numerusform>The GPS data of %n file may have been restored: ExifTool stopped before it confirmed the write. Undo stays available for the file:

%1</numerusform>
            <numerusform>The GPS data of %n files may have been restored: ExifTool stopped before it confirmed the write. Undo stays available for the files:

%1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The GPS data of %n of %1 files may have been restored: ExifTool wrote it, but the files could not be read back. Undo stays available for them:

%2</source>
        <translation>
            <numerusform>The GPS data of %n of %1 files may have been restored: ExifTool wrote it, but the file could not be read back. Undo stays available for the file:

%2</numerusform>
            <numerusform>The GPS data of %n of %1 files may have been restored: ExifTool wrote it, but these files could not be read back. Undo stays available for them:

%2</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The GPS data of %n files may have been restored: ExifTool wrote it, but the files could not be read back. Undo stays available for them:

%1</source>
        <translation>
            <numerusform>The GPS data of %n file may have been restored: ExifTool wrote it, but the file could not be read back. Undo stays available for the file:

%1</numerusform>
            <numerusform>The GPS data of %n files may have been restored: ExifTool wrote it, but the files could not be read back. Undo stays available for them:

%1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n of %1 files were changed since the last sync or removal and were left as they are. Undo is no longer offered for them:

%2</source>
        <translation>
            <numerusform>%n of %1 files was changed since the last sync or removal and was left as it is. Undo is no longer offered for it:

%2</numerusform>
            <numerusform>%n of %1 files were changed since the last sync or removal and were left as they are. Undo is no longer offered for them:

%2</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files were changed since the last sync or removal and were left as they are. Undo is no longer offered for them:

%1</source>
        <translation>
            <numerusform>%n file was changed since the last sync or removal and was left as it is. Undo is no longer offered for it:

%1</numerusform>
            <numerusform>%n files were changed since the last sync or removal and were left as they are. Undo is no longer offered for them:

%1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n of %1 files are no longer there: they were deleted, moved or renamed since the last sync or removal. Undo is no longer offered for them:

%2</source>
        <translation>
            <numerusform>%n of %1 files is no longer there: it was deleted, moved or renamed since the last sync or removal. Undo is no longer offered for it:

%2</numerusform>
            <numerusform>%n of %1 files are no longer there: they were deleted, moved or renamed since the last sync or removal. Undo is no longer offered for them:

%2</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files are no longer there: they were deleted, moved or renamed since the last sync or removal. Undo is no longer offered for them:

%1</source>
        <translation>
            <numerusform>%n file is no longer there: it was deleted, moved or renamed since the last sync or removal. Undo is no longer offered for it:

%1</numerusform>
            <numerusform>%n files are no longer there: they were deleted, moved or renamed since the last sync or removal. Undo is no longer offered for them:

%1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n of %1 files do not hold all their GPS tags as before: ExifTool could not write back the tags named here. A second undo would fare no better:

%2</source>
        <translation>
            <numerusform>%n of %1 files does not hold all its GPS tags as before: ExifTool could not write back the tags named here. A second undo would fare no better:

%2</numerusform>
            <numerusform>%n of %1 files do not hold all their GPS tags as before: ExifTool could not write back the tags named here. A second undo would fare no better:

%2</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files do not hold all their GPS tags as before: ExifTool could not write back the tags named here. A second undo would fare no better:

%1</source>
        <translation>
            <numerusform>%n file does not hold all its GPS tags as before: ExifTool could not write back the tags named here. A second undo would fare no better:

%1</numerusform>
            <numerusform>%n files do not hold all their GPS tags as before: ExifTool could not write back the tags named here. A second undo would fare no better:

%1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>In %n of %1 files ExifTool wrote the tags named here back as other numbers than before, so they were deleted. A second undo would fare no better:

%2</source>
        <translation>
            <numerusform>In %n of %1 files ExifTool wrote the tags named here back as other numbers than before, so they were deleted. A second undo would fare no better:

%2</numerusform>
            <numerusform>In %n of %1 files ExifTool wrote the tags named here back as other numbers than before, so they were deleted. A second undo would fare no better:

%2</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>In %n files ExifTool wrote the tags named here back as other numbers than before, so they were deleted. A second undo would fare no better:

%1</source>
        <translation>
            <numerusform>In %n file ExifTool wrote the tags named here back as other numbers than before, so they were deleted. A second undo would fare no better:

%1</numerusform>
            <numerusform>In %n files ExifTool wrote the tags named here back as other numbers than before, so they were deleted. A second undo would fare no better:

%1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The GPS data of %n of %1 files that the last undo left for another try is now as before the last sync or removal:

%2</source>
        <translation>
            <numerusform>The GPS data of %n of %1 files that the last undo left for another try is now as before the last sync or removal:

%2</numerusform>
            <numerusform>The GPS data of %n of %1 files that the last undo left for another try is now as before the last sync or removal:

%2</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The GPS data of %n files that the last undo left for another try is now as before the last sync or removal:

%1</source>
        <translation>
            <numerusform>The GPS data of %n file that the last undo left for another try is now as before the last sync or removal:

%1</numerusform>
            <numerusform>The GPS data of %n files that the last undo left for another try is now as before the last sync or removal:

%1</numerusform>
        </translation>
    </message>
</context>
</TS>
