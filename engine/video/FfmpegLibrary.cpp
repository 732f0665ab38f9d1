/*
 * Loads FFmpeg's shared libraries at run time and fills a table of function pointers from them.
 * The constructor names the files and binds the functions, Missing then reports the first library
 * that is not usable, and Get makes both results once for the process. Callers go through Get and
 * receive the table only when nothing is missing.
 */
#include "engine/video/FfmpegLibrary.h"

#include <array>

namespace engine
{

// The file of one of FFmpeg's libraries at the major version of its header.
#define PEL_FFMPEG_FILE(name, major) "lib" name ".so." AV_STRINGIFY(major)
// Binds the member named as the function to the library's function.
#define PEL_BIND(library, function) library.Bind(function, #function)

// The major version comes from the header's macro, so a header at major 58 asks for
// libavutil.so.58. A file of another major could lay out the structures differently from what this
// code was built with.
FfmpegLibrary::FfmpegLibrary()
    : util({PEL_FFMPEG_FILE("avutil", LIBAVUTIL_VERSION_MAJOR)}),
      format({PEL_FFMPEG_FILE("avformat", LIBAVFORMAT_VERSION_MAJOR)}),
      codec({PEL_FFMPEG_FILE("avcodec", LIBAVCODEC_VERSION_MAJOR)}),
      scale({PEL_FFMPEG_FILE("swscale", LIBSWSCALE_VERSION_MAJOR)}),
      resample({PEL_FFMPEG_FILE("swresample", LIBSWRESAMPLE_VERSION_MAJOR)})
{
    // A function used elsewhere needs both its member and a line here; without the line its
    // pointer stays null.
    PEL_BIND(util, av_strerror);
    PEL_BIND(util, av_dict_set);
    PEL_BIND(util, av_dict_set_int);
    PEL_BIND(util, av_dict_free);
    PEL_BIND(util, av_frame_alloc);
    PEL_BIND(util, av_frame_free);
    PEL_BIND(util, av_channel_layout_default);
    PEL_BIND(util, av_channel_layout_uninit);
    PEL_BIND(util, av_log_set_level);
    PEL_BIND(util, av_rescale_q);

    PEL_BIND(format, avformat_alloc_context);
    PEL_BIND(format, avformat_open_input);
    PEL_BIND(format, avformat_find_stream_info);
    PEL_BIND(format, avformat_close_input);
    PEL_BIND(format, av_find_best_stream);
    PEL_BIND(format, av_read_frame);
    PEL_BIND(format, av_seek_frame);
    PEL_BIND(format, av_guess_frame_rate);

    PEL_BIND(codec, avcodec_alloc_context3);
    PEL_BIND(codec, avcodec_free_context);
    PEL_BIND(codec, avcodec_parameters_to_context);
    PEL_BIND(codec, avcodec_open2);
    PEL_BIND(codec, avcodec_receive_frame);
    PEL_BIND(codec, avcodec_send_packet);
    PEL_BIND(codec, avcodec_flush_buffers);
    PEL_BIND(codec, av_packet_alloc);
    PEL_BIND(codec, av_packet_free);
    PEL_BIND(codec, av_packet_unref);

    PEL_BIND(scale, sws_getCachedContext);
    PEL_BIND(scale, sws_scale);
    PEL_BIND(scale, sws_freeContext);

    PEL_BIND(resample, swr_alloc_set_opts2);
    PEL_BIND(resample, swr_init);
    PEL_BIND(resample, swr_get_out_samples);
    PEL_BIND(resample, swr_convert);
    PEL_BIND(resample, swr_free);
}

#undef PEL_BIND
#undef PEL_FFMPEG_FILE

std::string FfmpegLibrary::Missing() const
{
    // Stops at the first library that is not Ok, so the message names one problem even when
    // several exist.
    for (const SharedLibrary* library : std::array{&util, &format, &codec, &scale, &resample})
        if (!library->Ok()) return "FFmpeg is not usable: " + library->Error();
    return {};
}

const FfmpegLibrary* FfmpegLibrary::Get(std::string& why)
{
    // Static locals are initialised once, with other threads waiting, and in this order, as the
    // second reads the first. A failed load is therefore kept and not tried again.
    static const FfmpegLibrary library;
    static const std::string missing = library.Missing();
    // Written on success too, so an old message in the caller's string is cleared.
    why = missing;
    return missing.empty() ? &library : nullptr;
}

} // namespace engine
